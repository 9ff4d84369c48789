// The shops' HTML as Markdown, as cleaned HTML and as preview text: any bytes
// give an answer, the cleaned HTML holds no tag that could run in a page, and
// a body keeps to its limit.
#include "fuzz/fuzz_quiet.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_core.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& output)
{
    std::fprintf(stderr, "%s\noutput: %s\n", what, output.c_str());
    std::abort();
}

void noRunningTag(const char* what, const std::string& output)
{
    const QString lower = QString::fromUtf8(output.data(), qsizetype(output.size())).toLower();
    for (const char* tag : {"<script", "<iframe", "<object", "<embed", "<style"})
        if (lower.contains(QLatin1String(tag)))
            fail(what, output);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::ui::import;
    const std::string html(reinterpret_cast<const char*>(data), size);
    (void)htmlToMarkdown(html);
    const std::string clean = sanitizeHtml(html);
    noRunningTag("a running tag in the cleaned HTML", clean);
    // Cleaning what is clean keeps it clean.
    noRunningTag("a running tag in the cleaned HTML cleaned again", sanitizeHtml(clean));
    (void)htmlToPlainText(html);
    if (const auto body = markdownBody(html); body && QString::fromStdString(*body).size() > kBodyLimit)
        fail("a body over its limit", *body);
    return 0;
}
