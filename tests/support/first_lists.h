#pragma once
// What a test gives for the games' first lists, one entry a row of the table
// from row 0 on; the rows that follow get `rest`, so that a test of lists 0
// and 1 holds whatever rows the table has after them.

#include "list_table.h"

#include <initializer_list>
#include <vector>

template <typename T>
std::vector<T> First(std::initializer_list<T> given, T rest = T()) {
    std::vector<T> all(given);
    all.resize(static_cast<std::size_t>(ListTable::Games().Count()), rest);
    return all;
}
