#pragma once
// Menu choice W: finding people by text.
//
// The word search looks for one text anywhere in every person's record,
// places, check fields and message lines, lists each person it is found
// in, and can go on through the marriages' dates and places. The field
// search fills a form shaped like the family form with one criterion per
// field and prints every person who meets them all as a line of a custom
// report.

namespace kw {

struct KinwardState;

void WordSearch(KinwardState& st);

}  // namespace kw
