// The plug-in property list (resource "PIPL" 16000), in the host's published
// layout: a 16-bit value 1, a 32-bit version 0, a 32-bit count 3, then three
// properties {vendor, key, id 0, data length, data}. Every number is
// little-endian, so each four-character code is stored with its characters
// reversed in the bytes below.
#include "resources/resources.h"

namespace mkp {

const unsigned char kPropertyList[] = {
    0x01, 0x00,              // 16-bit value 1
    0x00, 0x00, 0x00, 0x00,  // version 0
    0x03, 0x00, 0x00, 0x00,  // three properties
    // the kind of plug-in
    'E', 'B', 'D', 'A', 'd', 'n', 'i', 'k', 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  //
    'A', 'E', 'P', 'S',
    // the interface version
    'E', 'B', 'D', 'A', 's', 'r', 'v', 'i', 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  //
    0x02, 0x00, 0x00, 0x00,
    // the entry point: "PluginMain" and two zero bytes
    'E', 'B', 'D', 'A', '6', '8', 'x', 'w', 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,  //
    'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0x00, 0x00,
};
const int32_t kPropertyListSize = int32_t(sizeof kPropertyList);

static_assert(sizeof kPropertyList == 10 + 20 + 20 + 28, "header and three properties");

}  // namespace mkp
