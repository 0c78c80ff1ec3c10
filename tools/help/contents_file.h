// The contents file (.cnt) beside a help file: a text file listing its
// topics as books and pages for the help program's contents tab.
#pragma once

#include <string>

#include "tools/help/help_source.h"

// The file's text, lines ending in CR LF: the help file's name and title,
// then each book (the @book of its topics, in order of first appearance)
// with its topics, and the topics without a book at the top level, in
// source order.
std::string ContentsFileText(const HelpDocument& document, const std::string& helpFileName);
