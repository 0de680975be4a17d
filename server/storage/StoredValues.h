#pragma once
// How both storage engines keep values that are not single columns: lists of texts as one text of
// lines, and a job identifier (the day YYYYMMDD and six digits) as its number.

#include <cstdint>
#include <string>
#include <vector>

std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::string& text);
// The number of a job identifier, or -1 for any other text, which names no job.
int64_t JobNumber(const std::string& jobId);
