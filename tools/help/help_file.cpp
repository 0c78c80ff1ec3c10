#include "tools/help/help_file.h"

#include <map>
#include <stdexcept>

#include "tools/help/container.h"
#include "tools/help/internal_files.h"
#include "tools/help/topic_file.h"

Bytes CompileHelpFile(const HelpDocument& document, const std::string& contentsFileName)
{
    const TopicFile topics = EncodeTopics(document);
    const Topic* contents = FindTopic(document, document.contentsTopic);
    if (!contents)
        throw std::runtime_error("the contents topic \"" + document.contentsTopic + "\" does not exist");
    const uint32_t contentsOffset = topics.topicOffsets[static_cast<size_t>(contents - document.topics.data())];

    std::map<std::string, Bytes> files;
    files["|SYSTEM"] = SystemFile(document, contentsOffset, contentsFileName);
    files["|FONT"] = FontFile();
    files["|TOPIC"] = topics.data;
    files["|CONTEXT"] = ContextFile(document, topics.topicOffsets);
    files["|CTXOMAP"] = ContextMapFile(document, topics.topicOffsets);
    files["|TTLBTREE"] = TitleFile(document, topics.topicOffsets);
    const KeywordFiles keywords = KeywordIndex(document, topics.topicOffsets);
    files["|KWBTREE"] = keywords.tree;
    files["|KWDATA"] = keywords.data;
    files["|KWMAP"] = keywords.map;
    return BuildContainer(files);
}
