#pragma once

// Identifiers of the resources built into the executable (flockenpforte.rc).

#define FP_IDI_PROGRAM 1
// The background photograph as its JPEG bytes.
#define FP_RES_BACKGROUND 10
// Its copy of twice the size, for screens above 120 dpi.
#define FP_RES_BACKGROUND_2X 12
// The verse panel's stand-in face for computers without Tempus Sans ITC.
#define FP_RES_VERSE_FONT 11
