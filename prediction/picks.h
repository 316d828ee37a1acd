// The suggested pairs for a bet on the first two finishers: one favourite
// pair (本命), two rival pairs (対抗) and two or three outsider pairs (穴).
#pragma once

#include <array>
#include <vector>

#include "race/race_model.h"

// Two horse numbers, the smaller first.
struct PickPair {
  float low = 0;
  float high = 0;
  bool operator==(const PickPair&) const = default;
};
PickPair pairOf(float x, float y);

// One line of picks as one field-size variant prints it.
struct Picks {
  int startColumn = 1;
  PickPair favourite;
  std::array<PickPair, 2> rivals;
  std::vector<PickPair> outsiders;  // two, or three in a large field
  bool operator==(const Picks&) const = default;
};

// The variants the field size asks, in print order: small (under 8
// runners), middle (over 7 and under 11), large (over 10), each tested on
// its own on the unrounded count, so a count like 7.5 gives two.
// `rankedHorse` holds the horse numbers of places 1 to 7 (index 0 unused);
// `score` is indexed by horse number.
std::vector<Picks> choosePicks(float runnerCount, const std::array<float, 8>& rankedHorse,
                               const std::vector<float>& score);
