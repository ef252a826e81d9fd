// The grid the level's blocks stand in: rows and columns numbered from 1, row 1 at the top.
#pragma once

constexpr int kGridRows = 20;
constexpr int kGridColumns = 20;
