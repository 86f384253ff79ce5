#pragma once
// Menu choice L: a person and all his or her known ancestors in ahnentafel
// order (the person 1, the father of n 2n, the mother 2n + 1), each as one
// line of a custom report format after the ahnentafel number, generations
// set apart by a ruled line or a heading naming them.
#include <string>

namespace kw {

struct KinwardState;

void Ahnentafel(KinwardState& st);

// The heading of generation g (the person is generation 1): "Parents",
// "Grand Parents", "Great Grand Parents" ... and from generation 7 on
// "4th Great Grand Parents", "5th Great Grand Parents" ...
std::string GenerationLabel(int generation);

}  // namespace kw
