#pragma once
// Which competitor fields an event uses and what they are called, by the
// federation rules it runs under. The federation profile folds the event's
// level and discipline type and the program's regulation into one code; the
// two field functions answer from fixed tables for a profile and a field id
// (1 to 37, and 38 for last name with first name). Pure computation.
#include <cstdint>

#include "platform/rtl/string_types.h"

using TFederationProfile = int32_t;

// The profile of level, discipline type and regulation; 0 for a combination
// that has none.
TFederationProfile FoldFederationProfile(int32_t level, int32_t disciplineType, int32_t regulation);
// True when the field belongs to the profile's default set.
bool CompetitorFieldActiveByDefault(TFederationProfile profile, int32_t field);
// The profile's own caption of the field, else the common one, translated
// where the caption is a text of the translation store; "" for an unknown id.
WideString CompetitorFieldDefaultCaption(TFederationProfile profile, int32_t field);
