// Runs a fuzz target without libFuzzer, as a bounded and repeatable test:
// every seed input (files, or folders searched recursively, in name order),
// then a fixed number of mutations of them drawn from a fixed seed. The
// mutations are the simple kinds libFuzzer starts with (bit flips, bytes
// set, inserted, erased, repeated, spliced from another seed) plus a few
// that keep text files well-formed (a number replaced by an edge value, a
// line repeated, dropped or swapped, a word replaced by another of the
// file), enough to walk every decoder and reader off its happy path on
// each run of the test suite.
//
// smoke_<target> [--mutations N] [--seed S] [--replay PATH]... [--keep-input FILE] SEED_PATH...
// --replay runs the inputs under PATH once, unmutated (inputs that once
// crashed or hung the target; some are large and slow to mutate).
// --keep-input writes each input to FILE before it runs, so an input that
// crashes or hangs the target is left there for a regression test.
#include "FuzzSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// xorshift64*: small, and the same sequence on every platform.
class Random
{
public:
    explicit Random(quint64 seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    quint64 next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // 0..n-1; 0 when n is 0.
    qsizetype below(qsizetype n) { return n > 0 ? qsizetype(next() % quint64(n)) : 0; }

private:
    quint64 state_;
};

// Bytes that steer text and frame parsers: line breaks, INI and XML
// punctuation, signs, digits, and the edges of byte and word values.
constexpr char kInteresting[] = "\r\n[]=;<>/\"'&-+.,:e0x$19\x00\x7F\x80\xFF\xFE\xEF\xBB\xBF";

// Numbers at the edges of the types the readers convert to.
constexpr const char* kEdgeNumbers[] = {"0",
                                        "1",
                                        "-1",
                                        "2",
                                        "4",
                                        "17",
                                        "255",
                                        "256",
                                        "31999",
                                        "32767",
                                        "-32768",
                                        "65535",
                                        "65536",
                                        "2147483647",
                                        "-2147483648",
                                        "4294967295",
                                        "9223372036854775807",
                                        "99999999999999999999"};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The run of bytes around `at` for which `inRun` holds: [first, end).
template <typename Pred>
std::pair<qsizetype, qsizetype> runAround(const QByteArray& text, qsizetype at, Pred inRun)
{
    qsizetype first = at;
    while (first > 0 && inRun(text[first - 1]))
        --first;
    qsizetype end = at;
    while (end < text.size() && inRun(text[end]))
        ++end;
    return {first, end};
}

// Some run of bytes for which `inRun` holds, found from a random place.
template <typename Pred>
std::optional<std::pair<qsizetype, qsizetype>> someRun(const QByteArray& text, Random& random,
                                                       Pred inRun)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype at = random.below(text.size());
    while (at < text.size() && !inRun(text[at]))
        ++at;
    if (at == text.size())
        return std::nullopt;
    return runAround(text, at, inRun);
}

// A random line as [first, end), its line break included.
std::pair<qsizetype, qsizetype> someLine(const QByteArray& text, Random& random)
{
    const qsizetype at = random.below(text.size());
    const qsizetype first = at == 0 ? 0 : text.lastIndexOf('\n', at - 1) + 1;
    const qsizetype newline = text.indexOf('\n', at);
    return {first, newline < 0 ? text.size() : newline + 1};
}

void mutateText(QByteArray& out, Random& random)
{
    switch (random.below(4)) {
    case 0:
        if (const auto number = someRun(out, random, isDigit)) {
            const qsizetype first = number->first > 0 && out[number->first - 1] == '-'
                                        ? number->first - 1
                                        : number->first;
            out.replace(first, number->second - first,
                        kEdgeNumbers[random.below(std::size(kEdgeNumbers))]);
        }
        break;
    case 1:
        if (!out.isEmpty()) {
            const auto [first, end] = someLine(out, random);
            out.insert(end, out.mid(first, end - first));
        }
        break;
    case 2:
        if (!out.isEmpty()) {
            const auto [first, end] = someLine(out, random);
            out.remove(first, end - first);
        }
        break;
    default: {
        const auto word = someRun(out, random, isLetter);
        const auto other = someRun(out, random, isLetter);
        if (word && other)
            out.replace(word->first, word->second - word->first,
                        out.mid(other->first, other->second - other->first));
        break;
    }
    }
}

QByteArray mutate(const QByteArray& input, const std::vector<QByteArray>& seeds, Random& random)
{
    QByteArray out = input;
    const int operations = random.below(2) == 0 ? 1 : 1 + int(random.below(4));
    for (int i = 0; i < operations; ++i) {
        const qsizetype at = random.below(out.size() + 1);
        switch (random.below(12)) {
        case 0:
            if (!out.isEmpty())
                out[random.below(out.size())] ^= char(1 << random.below(8));
            break;
        case 1:
            if (!out.isEmpty())
                out[random.below(out.size())] = char(random.next());
            break;
        case 2:
            out.insert(at, kInteresting[random.below(sizeof kInteresting - 1)]);
            break;
        case 3:
            out.remove(at, 1 + random.below(16));
            break;
        case 4: { // repeat a piece of the input somewhere else
            const QByteArray piece = out.mid(random.below(out.size()), 1 + random.below(32));
            out.insert(random.below(out.size() + 1), piece);
            break;
        }
        case 5: { // splice a piece of another seed in
            const QByteArray& other = seeds[std::size_t(random.below(qsizetype(seeds.size())))];
            out.insert(at, other.mid(random.below(other.size()), 1 + random.below(64)));
            break;
        }
        case 6:
            out.truncate(at);
            break;
        case 7:
            if (!out.isEmpty())
                out[random.below(out.size())] = kInteresting[random.below(sizeof kInteresting - 1)];
            break;
        default:
            mutateText(out, random);
            break;
        }
    }
    return out;
}

std::vector<QByteArray> readSeeds(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            QStringList found;
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found.append(it.next());
            found.sort();
            files.append(found);
        } else {
            files.append(path);
        }
    }
    std::vector<QByteArray> seeds;
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read seed %s\n", qPrintable(name));
            std::exit(2);
        }
        seeds.push_back(file.readAll());
    }
    return seeds;
}

QString keepInputFile;

void run(const QByteArray& input)
{
    if (!keepInputFile.isEmpty()) {
        QFile file(keepInputFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(input);
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           std::size_t(input.size()));
}

} // namespace

int main(int argc, char** argv)
{
    long mutations = 1000;
    quint64 seed = 1;
    QStringList paths;
    QStringList replayPaths;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--mutations" && i + 1 < argc)
            mutations = QByteArray(argv[++i]).toLong();
        else if (arg == "--seed" && i + 1 < argc)
            seed = QByteArray(argv[++i]).toULongLong();
        else if (arg == "--replay" && i + 1 < argc)
            replayPaths.append(QFile::decodeName(argv[++i]));
        else if (arg == "--keep-input" && i + 1 < argc)
            keepInputFile = QFile::decodeName(argv[++i]);
        else
            paths.append(QFile::decodeName(arg));
    }
    const std::vector<QByteArray> replays = readSeeds(replayPaths);
    for (const QByteArray& input : replays)
        run(input);
    std::vector<QByteArray> seeds = readSeeds(paths);
    if (seeds.empty())
        seeds.push_back(QByteArray());

    for (const QByteArray& input : seeds)
        run(input);
    Random random(seed);
    QByteArray previous;
    for (long i = 0; i < mutations; ++i) {
        // Half the time the last mutant is mutated again, to go deeper.
        const QByteArray& base =
            i > 0 && random.below(2) == 0 ? previous : seeds[std::size_t(i) % seeds.size()];
        previous = mutate(base, seeds, random);
        run(previous);
    }
    std::printf("%zu replayed inputs, %zu seed inputs and %ld mutations passed\n", replays.size(),
                seeds.size(), mutations);
    return 0;
}
