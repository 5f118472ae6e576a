#pragma once
// The pictures of the about box, drawn by code: the background of the
// credits (a pale sky over snowy ridges), the steel-blue strips of its
// frame, and the two logos (the partner timing brand's, white on red, and
// the publisher's, white on blue, with a wide version of the latter).
#include <memory>

class TBitmap;
class TPNGObject;

std::unique_ptr<TPNGObject> CreditsBackground(int width, int height);
// A strip whose colour runs across its narrow side (dark at its edges).
std::unique_ptr<TPNGObject> FrameStrip(int width, int height);
std::unique_ptr<TBitmap> PartnerLogo(int width, int height);
std::unique_ptr<TBitmap> PublisherLogo(int width, int height);
