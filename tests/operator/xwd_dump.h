#pragma once
// A region of an XWD dump, the file xwd writes of a window or of the whole
// screen: its header (25 big-endian 32-bit fields, the header's size first),
// the window's name, the colour table (12 bytes an entry), then the pixels in
// the byte order, bits a pixel and bytes a line the header gives (xwd -root
// of a 24-bit Xvfb writes 3 bytes a pixel in lines of 4 bytes a pixel; its
// dump of one window, 4 bytes a pixel).
#include <string_view>

#include "operator/x_server.h"

namespace operatortest {

// The region's pixels as 0xRRGGBB, each colour put together from the pixel
// by the header's masks, as TXServer's own screenshots hold them. Raises
// std::runtime_error for a dump that is cut short or not of true-colour
// pixels in Z format, and for a region that leaves the picture.
TShot XwdDumpRegion(std::string_view dump, const TScreenRect& region);

} // namespace operatortest
