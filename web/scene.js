// The scene the overlay draws (GET /api/scene): every live art in stacking
// order, and for a mesh its points (nodes, non-node vertices, knots) with
// their handle ends and the Bézier controls of every piece.
//
// A point is named by its ref: "n:I,J" for the node (I, J), and
// "p:AXIS,LINE,PIECE,K" for the K-th anchor inside a piece, AXIS "i" for a
// row piece (rows[LINE][PIECE], node (PIECE, LINE) to (PIECE + 1, LINE)) and
// "j" for a column piece (columns[LINE][PIECE], node (LINE, PIECE) to
// (LINE, PIECE + 1)). A piece holds 3n + 1 controls for n cubic pieces:
// anchor m at 3m, its handle ends at 3m - 1 (towards the start) and 3m + 1.
// The anchors of a path are points too: "a:K", with the handle ends "in"
// and "out"; the page gives a path the same list of points as a mesh.
//
// The page edits its copy of the scene while a drag is under way, so that
// the drag is drawn at once; the server's answer then replaces the copy.
'use strict';

function parseRef(ref) {
  let m = /^n:(\d+),(\d+)$/.exec(ref);
  if (m) return {node: true, i: +m[1], j: +m[2]};
  m = /^p:([ij]),(\d+),(\d+),(\d+)$/.exec(ref);
  if (m) return {node: false, axis: m[1], line: +m[2], piece: +m[3], k: +m[4]};
  m = /^a:(\d+)$/.exec(ref);
  if (m) return {node: false, anchor: +m[1]};
  return null;
}

const pieceKey = (axis, line, piece) => `${axis},${line},${piece}`;

// The nodes a piece runs between.
function pieceEnds(axis, line, piece) {
  return axis === 'i' ? [`n:${piece},${line}`, `n:${piece + 1},${line}`]
                      : [`n:${line},${piece}`, `n:${line},${piece + 1}`];
}

// Anchors strictly inside a piece.
const innerCount = (piece) => (piece.controls.length - 1) / 3 - 1;

// The four directions leaving a node: the piece that leaves that way, and
// whether the node is that piece's start.
function nodeDirections(i, j) {
  return [
    {side: '+i', key: pieceKey('i', j, i), start: true},
    {side: '-i', key: pieceKey('i', j, i - 1), start: false},
    {side: '+j', key: pieceKey('j', i, j), start: true},
    {side: '-j', key: pieceKey('j', i, j - 1), start: false},
  ];
}

const oppositeSide = {'-i': '+i', '+i': '-i', '-j': '+j', '+j': '-j', in: 'out', out: 'in'};

// Lookup tables of one mesh, rebuilt whenever a scene arrives.
function indexMesh(art) {
  art.pieceByKey = new Map();
  for (const p of art.pieces || []) art.pieceByKey.set(pieceKey(p.axis, p.line, p.piece), p);
  art.pointByRef = new Map();
  for (const p of art.points || []) {
    p.parsed = parseRef(p.ref);
    art.pointByRef.set(p.ref, p);
  }
}

// A path's anchors as points; they share their coordinates with the
// anchors, so that a drag drawn on one is drawn on the other.
function indexPath(art) {
  art.points = (art.anchors || []).map((a, k) => ({
    ref: `a:${k}`, kind: 'anchor', at: a.at, selected: a.selected, parsed: {node: false, anchor: k},
    handles: [{side: 'in', at: a.in}, {side: 'out', at: a.out}],
  }));
  art.pointByRef = new Map(art.points.map((p) => [p.ref, p]));
}

function indexScene(scene) {
  for (const art of scene.art) {
    if (art.type === 'mesh' && !art.truncated) indexMesh(art);
    else if (art.type === 'path') indexPath(art);
  }
  return scene;
}

// Where a point lives in the piece controls: [controls, index] pairs of its
// anchor, and one pair per handle side.
function pointSlots(art, point) {
  const r = point.parsed;
  const slots = {anchor: [], sides: {}};
  if (r.anchor !== undefined) return slots;  // a path's anchor: nothing besides its own coordinates
  if (r.node) {
    for (const d of nodeDirections(r.i, r.j)) {
      const piece = art.pieceByKey.get(d.key);
      if (!piece) continue;
      const n = piece.controls.length;
      slots.anchor.push([piece.controls, d.start ? 0 : n - 1]);
      slots.sides[d.side] = [piece.controls, d.start ? 1 : n - 2];
    }
  } else {
    const piece = art.pieceByKey.get(pieceKey(r.axis, r.line, r.piece));
    if (piece) {
      const a = 3 * (r.k + 1);
      slots.anchor.push([piece.controls, a]);
      slots.sides.in = [piece.controls, a - 1];
      slots.sides.out = [piece.controls, a + 1];
    }
  }
  return slots;
}

// The points next to this one along its lines.
function neighbourRefs(art, point) {
  const r = point.parsed;
  const out = [];
  if (r.anchor !== undefined) {
    const n = art.points.length, k = r.anchor;
    if (k > 0 || art.closed) out.push(`a:${(k + n - 1) % n}`);
    if (k < n - 1 || art.closed) out.push(`a:${(k + 1) % n}`);
  } else if (r.node) {
    for (const d of nodeDirections(r.i, r.j)) {
      const piece = art.pieceByKey.get(d.key);
      if (!piece) continue;
      const [axis, line, index] = d.key.split(',');
      const n = innerCount(piece);
      const ends = pieceEnds(axis, +line, +index);
      if (n > 0) out.push(`p:${d.key},${d.start ? 0 : n - 1}`);
      else out.push(d.start ? ends[1] : ends[0]);
    }
  } else {
    const piece = art.pieceByKey.get(pieceKey(r.axis, r.line, r.piece));
    if (!piece) return out;
    const ends = pieceEnds(r.axis, r.line, r.piece);
    const key = pieceKey(r.axis, r.line, r.piece);
    out.push(r.k > 0 ? `p:${key},${r.k - 1}` : ends[0]);
    out.push(r.k < innerCount(piece) - 1 ? `p:${key},${r.k + 1}` : ends[1]);
  }
  return out;
}

// An art's own "selected" means it holds selected points (a whole mesh is
// selected when all its points are); knots are never part of the selection.
const isSelected = (art, point) => point.kind !== 'knot' && point.selected === true;

// --- edits of the page's copy, while a drag is drawn ----------------------

function movePointLocally(art, point, dx, dy) {
  const shift = (p) => { p[0] += dx; p[1] += dy; };
  shift(point.at);
  for (const h of point.handles || []) shift(h.at);
  const slots = pointSlots(art, point);
  for (const [controls, k] of slots.anchor) shift(controls[k]);
  for (const [controls, k] of Object.values(slots.sides)) shift(controls[k]);
}

// Sets one handle end of a point in the copy. Returns what it changed, so
// that the next call of the same drag can start again from the original.
function setHandleLocally(art, point, side, at, alt, original) {
  const slots = pointSlots(art, point);
  const put = (s, p) => {
    const h = (point.handles || []).find((x) => x.side === s);
    if (h) { h.at[0] = p[0]; h.at[1] = p[1]; }
    if (slots.sides[s]) { const [c, k] = slots.sides[s]; c[k] = [p[0], p[1]]; }
  };
  const other = oppositeSide[side];
  const otherAt = original[other];
  if (otherAt) put(other, otherAt);
  put(side, at);
  if (alt || !otherAt) return;
  // The opposite end turns to stay on the line through the point, keeping
  // its own length: a smooth pair stays smooth.
  const c = point.at;
  const ux = at[0] - c[0], uy = at[1] - c[1], ul = Math.hypot(ux, uy);
  const length = Math.hypot(otherAt[0] - c[0], otherAt[1] - c[1]);
  if (ul > 0 && length > 0) put(other, [c[0] - ux / ul * length, c[1] - uy / ul * length]);
}

function handleAt(point, side) {
  const h = (point.handles || []).find((x) => x.side === side);
  return h ? [h.at[0], h.at[1]] : null;
}

// --- what the overlay shows ---------------------------------------------------

function meshes(scene) {
  return scene ? scene.art.filter((a) => a.type === 'mesh') : [];
}

// The art whose points the page draws and edits: meshes and paths.
function editables(scene) {
  return scene ? scene.art.filter((a) => a.points && (a.type === 'mesh' || a.type === 'path')) : [];
}

// A point of the scene by its art's uid and its ref: {art, point} or null.
function findPoint(scene, uid, ref) {
  for (const art of editables(scene)) {
    if (art.uid !== uid || !art.pointByRef) continue;
    const point = art.pointByRef.get(ref);
    return point ? {art, point} : null;
  }
  return null;
}

// The points whose handles are drawn: the selected ones, those next to
// them, and the one last grabbed (extra: {uid, ref}).
function pointsWithHandles(scene, extra) {
  const shown = [];
  for (const art of editables(scene)) {
    const refs = new Set();
    for (const p of art.points) {
      if (!isSelected(art, p) && !(extra && extra.uid === art.uid && extra.ref === p.ref)) continue;
      refs.add(p.ref);
      for (const n of neighbourRefs(art, p)) refs.add(n);
    }
    for (const ref of refs) {
      const point = art.pointByRef.get(ref);
      if (point) shown.push({art, point});
    }
  }
  return shown;
}

const colors = {
  line: 'rgba(26, 115, 232, 0.75)', accent: '#1a73e8', handle: 'rgba(255, 160, 40, 0.95)',
  band: 'rgba(76, 155, 255, 0.9)', bandFill: 'rgba(76, 155, 255, 0.12)',
};

function drawScene(g, scene, toStage, options) {
  for (const art of [...scene.art].reverse()) {  // back to front
    if (art.type === 'mesh') drawMesh(g, art, toStage);
    else if (art.type === 'path') drawPath(g, art, toStage);
    else if (art.type === 'raster' && art.selected && art.bounds) drawBounds(g, art.bounds, toStage);
  }
  for (const {point} of pointsWithHandles(scene, options.active)) drawHandles(g, point, toStage);
  for (const art of editables(scene))
    for (const p of art.points) drawPoint(g, p, isSelected(art, p), toStage);
}

function drawMesh(g, art, toStage) {
  if (art.truncated || !art.pieces) {
    if (!art.bounds) return;
    drawBounds(g, art.bounds, toStage);
    if (art.truncated) {
      const [x0, y0] = toStage([art.bounds[0], art.bounds[3]]);
      g.fillStyle = colors.accent;
      g.fillText(`${art.name}: too many points to draw one by one`, x0 + 4, y0 + 12);
    }
    return;
  }
  g.beginPath();
  for (const piece of art.pieces) {
    const s = piece.controls.map(toStage);
    g.moveTo(...s[0]);
    for (let k = 1; k + 2 < s.length; k += 3) g.bezierCurveTo(...s[k], ...s[k + 1], ...s[k + 2]);
  }
  g.lineWidth = art.selected ? 1.5 : 1;
  g.strokeStyle = colors.line;
  g.stroke();
}

function drawBounds(g, bounds, toStage) {
  const [x0, y0] = toStage([bounds[0], bounds[3]]), [x1, y1] = toStage([bounds[2], bounds[1]]);
  g.setLineDash([4, 4]);
  g.lineWidth = 1;
  g.strokeStyle = colors.accent;
  g.strokeRect(x0, y0, x1 - x0, y1 - y0);
  g.setLineDash([]);
}

function drawHandles(g, point, toStage) {
  const [cx, cy] = toStage(point.at);
  for (const h of point.handles || []) {
    const [x, y] = toStage(h.at);
    if (Math.hypot(x - cx, y - cy) < 1) continue;  // a zero handle: nothing to grab but the point
    g.beginPath();
    g.moveTo(cx, cy);
    g.lineTo(x, y);
    g.lineWidth = 1;
    g.strokeStyle = colors.handle;
    g.stroke();
    g.beginPath();
    g.arc(x, y, 3, 0, 2 * Math.PI);
    g.fillStyle = colors.handle;
    g.fill();
  }
}

// As `mkhost render --overlay` draws them: nodes are squares, non-node
// vertices diamonds, knots small grey circles (they are not points of the
// selection, and handle ends are filled dots), path anchors small squares;
// selected points are filled.
function drawPoint(g, p, selected, toStage) {
  const [x, y] = toStage(p.at);
  g.beginPath();
  if (p.kind === 'node') g.rect(x - 3.5, y - 3.5, 7, 7);
  else if (p.kind === 'anchor') g.rect(x - 3, y - 3, 6, 6);
  else if (p.kind === 'vertex') { g.moveTo(x, y - 4.5); g.lineTo(x + 4.5, y); g.lineTo(x, y + 4.5); g.lineTo(x - 4.5, y); g.closePath(); }
  else g.arc(x, y, 2.5, 0, 2 * Math.PI);
  // A selected point is ringed in white, so that it shows on blue art too.
  g.fillStyle = selected ? colors.accent : p.kind === 'knot' ? '#d8d8d8' : '#ffffff';
  g.fill();
  g.lineWidth = 1;
  g.strokeStyle = selected ? '#ffffff' : colors.accent;
  g.stroke();
}

// A path's outline: anchor k to k + 1 through k's out and k + 1's in.
function drawPath(g, art, toStage) {
  const a = art.anchors || [];
  if (a.length < 2) return;
  g.beginPath();
  g.moveTo(...toStage(a[0].at));
  const count = art.closed ? a.length : a.length - 1;
  for (let k = 0; k < count; ++k) {
    const next = a[(k + 1) % a.length];
    g.bezierCurveTo(...toStage(a[k].out), ...toStage(next.in), ...toStage(next.at));
  }
  g.lineWidth = 1;
  g.strokeStyle = colors.line;
  g.stroke();
}

// --- what is under the cursor (stage pixels) -------------------------------------

function nearestPoint(scene, s, radius, toStage) {
  let best = null;
  for (const art of editables(scene)) {
    for (const point of art.points) {
      const [x, y] = toStage(point.at);
      const d = Math.hypot(x - s[0], y - s[1]);
      if (d <= radius && (!best || d < best.distance)) best = {kind: 'point', art, point, distance: d};
    }
  }
  return best;
}

function nearestHandle(scene, s, radius, toStage, active) {
  let best = null;
  for (const {art, point} of pointsWithHandles(scene, active)) {
    for (const h of point.handles || []) {
      const [x, y] = toStage(h.at);
      const d = Math.hypot(x - s[0], y - s[1]);
      if (d <= radius && (!best || d < best.distance)) best = {kind: 'handle', art, point, side: h.side, distance: d};
    }
  }
  return best;
}

// What a press at s grabs: a handle end when it is nearer than any point
// (a point wins a tie, so a zero handle does not hide its point).
function grabAt(scene, s, radius, toStage, active) {
  const point = nearestPoint(scene, s, radius, toStage);
  const handle = nearestHandle(scene, s, radius, toStage, active);
  if (handle && (!point || handle.distance + 0.5 < point.distance)) return handle;
  return point;
}

function cubicAt(p0, p1, p2, p3, t) {
  const u = 1 - t;
  const a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return [a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]];
}

function segmentDistance(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1], l = dx * dx + dy * dy;
  const t = l > 0 ? Math.max(0, Math.min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l)) : 0;
  return Math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// The grid line nearest to s within radius: {art, piece, distance}.
function nearestLine(scene, s, radius, toStage) {
  let best = null;
  for (const art of meshes(scene)) {
    for (const piece of art.pieces || []) {
      const c = piece.controls.map(toStage);
      for (let k = 0; k + 3 < c.length; k += 3) {
        let prev = c[k];
        for (let step = 1; step <= 24; ++step) {
          const next = cubicAt(c[k], c[k + 1], c[k + 2], c[k + 3], step / 24);
          const d = segmentDistance(s, prev, next);
          if (d <= radius && (!best || d < best.distance)) best = {art, piece, distance: d};
          prev = next;
        }
      }
    }
  }
  return best;
}

// The frontmost art whose bounds hold the document point p.
function artAt(scene, p) {
  if (!scene) return null;
  return scene.art.find((a) => a.type !== 'group' && a.bounds &&
    p[0] >= a.bounds[0] && p[0] <= a.bounds[2] && p[1] >= a.bounds[1] && p[1] <= a.bounds[3]) || null;
}

// "node (2, 1)", "vertex 1 on row 0 from (2, 0)", "knot 0 on column 3 from (3, 1)".
function describePoint(point) {
  const r = point.parsed;
  if (r.anchor !== undefined) return `anchor ${r.anchor}`;
  if (r.node) return `node (${r.i}, ${r.j})`;
  const [from] = pieceEnds(r.axis, r.line, r.piece);
  const start = parseRef(from);
  return `${point.kind} ${r.k} on ${r.axis === 'i' ? 'row' : 'column'} ${r.line} from (${start.i}, ${start.j})`;
}

// --- colours ----------------------------------------------------------------------

// A colour of the file as RGB in 0..1, as the renderer shows it: grey is an
// amount of ink (0 white), CMYK the naive complement.
function colorAsRgb(c) {
  if (!c) return null;
  if (c.rgb) return c.rgb;
  if (c.gray !== undefined) return [1 - c.gray, 1 - c.gray, 1 - c.gray];
  if (c.cmyk) {
    const [cc, m, y, k] = c.cmyk;
    return [1 - Math.min(1, cc + k), 1 - Math.min(1, m + k), 1 - Math.min(1, y + k)];
  }
  return null;
}

const colorKind = (c) => (c.rgb ? 'RGB' : c.gray !== undefined ? 'grey' : c.cmyk ? 'CMYK' : '?');

function rgbToHex(rgb) {
  return '#' + rgb.map((v) => Math.round(Math.max(0, Math.min(1, v)) * 255).toString(16).padStart(2, '0')).join('');
}

function hexToRgb(hex) {
  const m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex.trim());
  if (!m) return null;
  return [m[1], m[2], m[3]].map((h) => Math.round(parseInt(h, 16) / 255 * 10000) / 10000);
}

function describeColor(c) {
  const f = (v) => String(Math.round(v * 1000) / 1000);
  if (c.rgb) return `RGB ${c.rgb.map(f).join(', ')}`;
  if (c.gray !== undefined) return `grey ${f(c.gray)}`;
  if (c.cmyk) return `CMYK ${c.cmyk.map(f).join(', ')}`;
  return '?';
}

// The colours of the selected nodes and vertices of the scene.
function selectedColors(scene) {
  const out = [];
  for (const art of meshes(scene))
    for (const p of art.points || [])
      if (isSelected(art, p) && p.color) out.push(p.color);
  return out;
}
