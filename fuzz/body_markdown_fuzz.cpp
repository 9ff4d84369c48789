// The Markdown reader of the product body: any text reads into a document,
// and what the body page stores of it reads again. (The writer escapes
// nothing, so text that looks like Markdown becomes that Markdown when stored:
// the stored text is not expected to read back to the same document.)
#include "fuzz/fuzz_quiet.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::body;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const BodyDocument document = readMarkdown(text);
    (void)parseBlockImage(text);
    (void)writeMarkdown(document);
    const BodyDocument stored = readMarkdown(bodyMarkdownOf(document));
    if (document.blocks.empty() || stored.blocks.empty())
        std::abort();  // a document always has a block
    return 0;
}
