// The product body's Markdown on a long body: 400 blocks, 40 of them images.
// The reader runs when the body page opens; the writer with the image
// post-processing runs after every change in the editor.
#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"

#include <benchmark/benchmark.h>

namespace {

QString longBody()
{
    QString md;
    for (int i = 0; i < 400; ++i) {
        switch (i % 10) {
        case 0: md += QStringLiteral("![Photo %1](https://cdn.selvo.test/p/%1.png =600x400)\n\n").arg(i); break;
        case 1: md += QStringLiteral("## Section %1\n\n").arg(i); break;
        case 2:
        case 3: md += QStringLiteral("- point **%1** with *a few* words\n").arg(i); break;
        case 4: md += QStringLiteral("\n> A quote about the product, number %1\n\n").arg(i); break;
        default:
            md += QStringLiteral("Paragraph %1: a light running shoe, **breathable** mesh, [sizes](https://selvo.test/s) "
                                 "and a `code` word & an ampersand.\n\n")
                      .arg(i);
        }
    }
    return md;
}

void BM_ReadBody(benchmark::State& state)
{
    const QString md = longBody();
    std::size_t blocks = 0;
    for (auto _ : state) {
        const auto doc = selvo::body::readMarkdown(md);
        blocks = doc.blocks.size();
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_ReadBody)->Unit(benchmark::kMillisecond);

void BM_WriteBodyWithImageLines(benchmark::State& state)
{
    const auto doc = selvo::body::readMarkdown(longBody());
    for (auto _ : state) {
        QString out = selvo::body::bodyMarkdownOf(doc);
        benchmark::DoNotOptimize(out);
    }
    state.counters["blocks"] = static_cast<double>(doc.blocks.size());
}
BENCHMARK(BM_WriteBodyWithImageLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
