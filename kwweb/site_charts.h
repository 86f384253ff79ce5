#pragma once
// The two charts of a person's page, laid out as boxes and connecting
// lines for inline SVG: his ancestors over four generations (him, parents,
// grandparents, great-grandparents, left to right, each generation in the
// middle of the one it comes from) and his descendants over three (him,
// his children, their children, as an outline: each person on a row of his
// own, below and right of his parent). Only persons the site shows as
// links get a box, and a person left out takes his line with him.
#include <string>
#include <vector>

#include "kwweb/site_family.h"

namespace kw {

struct ChartBox {
    int person = 0;
    int x = 0;
    int y = 0;
};

struct Chart {
    int width = 0;
    int height = 0;
    std::vector<ChartBox> boxes;      // the person himself first
    std::vector<std::string> lines;  // SVG path data
};

inline constexpr int kChartBoxWidth = 176;
inline constexpr int kChartBoxHeight = 40;
inline constexpr int kAncestorGenerations = 4;
inline constexpr int kDescendantGenerations = 3;

Chart AncestorChart(const SiteFamily& family, int person);
Chart DescendantChart(const SiteFamily& family, int person);

}  // namespace kw
