/* Real math and Bezier suites, single precision. */
#ifndef MK_MATH_H
#define MK_MATH_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kMkRealMathSuite "AI Real Math Suite"
#define kMkRealMathSuiteVersion 1
typedef struct MkRealMathSuite {
  void (*PointAdd)(const MkRealPoint* a, const MkRealPoint* b, MkRealPoint* sum);
  void (*PointSubtract)(const MkRealPoint* a, const MkRealPoint* b, MkRealPoint* difference);
  MkBool (*PointEqual)(const MkRealPoint* a, const MkRealPoint* b);
  /* True when the distance of a and b is at most tolerance. */
  MkBool (*PointClose)(const MkRealPoint* a, const MkRealPoint* b, MkReal tolerance);
  /* Direction of b - a, -pi..pi. */
  MkReal (*PointAngle)(const MkRealPoint* a, const MkRealPoint* b);
  MkReal (*PointDistance)(const MkRealPoint* a, const MkRealPoint* b);
  void (*PointPolar)(MkReal length, MkReal angle, MkRealPoint* point);
  /* b + t (a - b): t is measured from b. */
  void (*PointInterpolate)(const MkRealPoint* a, const MkRealPoint* b, MkReal t, MkRealPoint* point);
  /* Inverts in place; kMkSingularMatrixErr leaves the matrix as it was. */
  MkErr (*MatrixInvert)(MkRealMatrix* matrix);
  /* round = 1: the nearest multiple of multiple, halves away from zero; 0: towards zero. */
  MkReal (*RealRoundToMultiple)(MkReal value, MkReal multiple, MkBool round);
} MkRealMathSuite;

#define kMkRealBezierSuite "AI Real Bezier Suite"
#define kMkRealBezierSuiteVersion 2
typedef struct MkRealBezierSuite {
  /* de Casteljau's construction at t. */
  void (*BezierDivide)(const MkBezier* bezier, MkReal t, MkBezier* left, MkBezier* right);
} MkRealBezierSuite;

#ifdef __cplusplus
}
#endif

#endif
