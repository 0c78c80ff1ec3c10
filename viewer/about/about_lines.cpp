#include "viewer/about/about_lines.h"

#include <cstddef>

#include "viewer/resources/resource.h"

const char kAboutVersion[] = "Version 1.00";

namespace {

// The author's name at 5 characters a second, "presents" at about 8, the
// product name at 5 again.
const TypedLine kLines[] = {
    {IDC_ABOUT_AUTHOR, "Velmorin", true, AuthorTyped, 200},
    {IDC_ABOUT_PRESENTS, "presents", false, PresentsTyped, 120},
    {IDC_ABOUT_PRODUCT, "Orvela", true, ProductTyped, 200},
};

} // namespace

const TypedLine& FirstAboutLine()
{
    return kLines[0];
}

const TypedLine* AboutLineAfter(uint32_t doneMessage)
{
    const size_t count = sizeof kLines / sizeof kLines[0];
    for (size_t i = 0; i + 1 < count; ++i)
        if (kLines[i].doneMessage == doneMessage)
            return &kLines[i + 1];
    return nullptr;
}
