// Which listed subfolder names the reader can use. The reader enters a
// subfolder by its ANSI name, so a name qualifies only when that name leads
// to exactly this folder. No window system here: builds natively too.
#pragma once

// The folder's own entry: the name is exactly "." (no locale-aware
// comparison, which can match other names).
template <typename Char>
bool IsOwnEntry(const Char* name)
{
    return name[0] == Char('.') && name[1] == Char(0);
}

// Whether a subfolder can be entered by its ANSI name. name is the name as
// the file system spells it (UTF-16 from the wide listing); spelledExactly
// tells whether the ANSI code page represents it without a best-fit or
// default character. It cannot be entered when
// - the code page cannot spell it: the ANSI listing shows a look-alike ("a"
//   for "ā", which leads into a real folder "a") or question marks;
// - Win32 path parsing would take it for another folder: trailing dots and
//   blanks are dropped ("twin." leads into "twin", ". ." into the folder
//   itself);
// - it holds characters that Win32 paths refuse or read otherwise: control
//   characters, wildcards, separators, quotes and redirections.
template <typename Char>
bool IsEnterableFolderName(const Char* name, bool spelledExactly)
{
    if (!spelledExactly || name[0] == Char(0))
        return false;
    const Char* last = name;
    for (const Char* c = name; *c != Char(0); ++c) {
        last = c;
        unsigned long code = static_cast<unsigned long>(*c);
        if (code < 0x20)
            return false;
        switch (code) {
        case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
            return false;
        default:
            break;
        }
    }
    return *last != Char('.') && *last != Char(' ');
}
