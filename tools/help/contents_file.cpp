#include "tools/help/contents_file.h"

#include <set>

std::string ContentsFileText(const HelpDocument& document, const std::string& helpFileName)
{
    std::string text = ":Base " + helpFileName + "\r\n:Title " + document.title + "\r\n";
    std::set<std::string> booksDone;
    for (const Topic& topic : document.topics) {
        if (topic.book.empty()) {
            text += "1 " + topic.title + "=" + topic.context + "\r\n";
            continue;
        }
        if (!booksDone.insert(topic.book).second)
            continue;
        text += "1 " + topic.book + "\r\n";
        for (const Topic& page : document.topics)
            if (page.book == topic.book)
                text += "2 " + page.title + "=" + page.context + "\r\n";
    }
    return text;
}
