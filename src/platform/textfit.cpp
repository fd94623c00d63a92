#include "platform/textfit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace plat {
namespace {

// Below this a value is not set smaller any more; its words break where
// they must, but nothing of it is left out.
constexpr double kSmallestSize = 1.0;

bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Line breaks and tabs typed into a field are blanks on paper; runs of
// blanks are one.
std::string OneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t blank = text.find(' ', i);
        const std::size_t stop = blank == std::string::npos ? text.size() : blank;
        if (stop > i)
            words.push_back(text.substr(i, stop - i));
        i = stop + 1;
    }
    return words;
}

class Fitter {
public:
    Fitter(const TextField& field, const TextMeasure& measure)
        : m_field(field)
        , m_measure(measure)
    {
    }

    int LinesAt(double size) const { return m_field.lines ? std::max(1, m_field.lines(size)) : 1; }
    bool Fits(double size, std::string_view text) const { return m_measure(size, text) <= m_field.width; }

    // The words in at most `count` lines at whole words, or nothing.
    std::optional<std::vector<std::string>> Wrap(const std::vector<std::string>& words, double size, int count) const
    {
        std::vector<std::string> lines;
        std::string line;
        for (const std::string& word : words) {
            if (!line.empty() && Fits(size, line + ' ' + word)) {
                line += ' ';
                line += word;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (static_cast<int>(lines.size()) >= count || !Fits(size, word))
                return std::nullopt;
            line = word;
        }
        lines.push_back(std::move(line));
        if (static_cast<int>(lines.size()) > count)
            return std::nullopt;
        return lines;
    }

    // The longest beginning of `text` that fits before `after` on one line.
    std::size_t Prefix(double size, std::string_view text, std::string_view after) const
    {
        std::size_t low = 0;
        std::size_t high = text.size();
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (Fits(size, std::string(text.substr(0, mid)) + std::string(after)))
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    // The words broken into lines wherever a line is full, a word longer
    // than a line broken inside it.
    std::vector<std::string> BreakAnywhere(const std::string& text, double size) const
    {
        std::vector<std::string> lines;
        std::string rest = text;
        while (!rest.empty()) {
            std::size_t n = Prefix(size, rest, "");
            if (n < rest.size()) {
                // At the last blank, or after the last hyphen where that comes later.
                const std::size_t blank = rest.rfind(' ', n);
                const std::size_t hyphen = n > 1 ? rest.rfind('-', n - 1) : std::string::npos;
                std::size_t at = blank != std::string::npos && blank > 0 ? blank : 0;
                if (hyphen != std::string::npos && hyphen + 1 > at)
                    at = hyphen + 1;
                if (at > 0)
                    n = at;
            }
            n = std::max<std::size_t>(1, n);
            std::string line = rest.substr(0, n);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            rest.erase(0, n);
            rest.erase(0, std::min(rest.size(), rest.find_first_not_of(' ')));
        }
        if (lines.empty())
            lines.emplace_back();
        return lines;
    }

private:
    const TextField& m_field;
    const TextMeasure& m_measure;
};

// Sizes from `from` down to `to` in steps, the last one `to` itself.
template <typename Try>
std::optional<FittedText> TrySizes(double from, double to, double step, Try&& attempt)
{
    for (double size = from;; size -= step) {
        if (size < to + 1e-9)
            size = to;
        if (auto fitted = attempt(size))
            return fitted;
        if (size <= to + 1e-9)
            return std::nullopt;
    }
}

} // namespace

FittedText FitText(std::string_view rawText, const TextField& field, const TextMeasure& measure)
{
    const Fitter fitter(field, measure);
    const std::string text = OneLine(rawText);
    const double step = field.step > 0 ? field.step : 0.5;
    const double start = field.size;
    const double minSize = std::min(field.minSize, start);

    // The end is kept whole: a blank before it lets the line break there,
    // none glues it to the last word.
    std::vector<std::string> words = Words(text);
    const std::string endWord = OneLine(field.end);
    if (!endWord.empty()) {
        if (field.end.front() == ' ' || words.empty())
            words.push_back(endWord);
        else
            words.back() += endWord;
    }
    const std::string whole = text + field.end;

    auto wrapped = [&](double size) -> std::optional<FittedText> {
        if (fitter.LinesAt(size) == 1) {
            if (fitter.Fits(size, whole))
                return FittedText{size, {whole}, false};
            return std::nullopt;
        }
        if (auto lines = fitter.Wrap(words, size, fitter.LinesAt(size)))
            return FittedText{size, std::move(*lines), false};
        return std::nullopt;
    };

    if (auto fitted = wrapped(start))
        return *fitted;
    // On one line the width grows with the size: start near the size that
    // holds it rather than trying every step above it.
    double from = start - step;
    if (!field.lines) {
        const double width = measure(start, whole);
        if (width > 0) {
            const double estimate = std::floor(start * field.width / width / step) * step;
            from = std::min(from, std::max(estimate + step, minSize));
        }
    }
    if (from >= minSize - 1e-9)
        if (auto fitted = TrySizes(from, minSize, step, wrapped))
            return *fitted;

    auto wholeValue = [&]() {
        const double below = std::min(minSize, start) - step;
        if (below >= kSmallestSize - 1e-9)
            if (auto fitted = TrySizes(below, kSmallestSize, step, wrapped))
                return *fitted;
        // Not even the smallest size holds it at whole words: it breaks
        // inside them, but all of it is there.
        return FittedText{kSmallestSize, fitter.BreakAnywhere(whole, kSmallestSize), false};
    };
    if (field.kind == FitKind::Value)
        return wholeValue();

    // A name that 6 pt cannot hold: the lines before the last are filled,
    // the last is cut with "…" before the end. A number at the name's end
    // (the team of a club) is kept too, before the field's end.
    std::string name = text;
    std::string end = field.end;
    const std::size_t blank = name.rfind(' ');
    if (blank != std::string::npos && blank > 0 && HasDigit(name.substr(blank + 1))) {
        end = name.substr(blank) + end;
        name.erase(blank);
    }
    FittedText cut{minSize, {}, true};
    const int count = fitter.LinesAt(minSize);
    std::string rest = name;
    if (count > 1) {
        // Broken inside its words it may still be whole: then nothing is cut.
        std::vector<std::string> broken = fitter.BreakAnywhere(whole, minSize);
        if (static_cast<int>(broken.size()) <= count)
            return FittedText{minSize, std::move(broken), false};
        const std::vector<std::string> lines = fitter.BreakAnywhere(name, minSize);
        const std::size_t take = std::min<std::size_t>(count - 1, lines.size() - 1);
        cut.lines.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(take));
        rest.clear();
        for (std::size_t i = take; i < lines.size(); ++i)
            rest += (rest.empty() ? "" : " ") + lines[i];
    }
    const std::string mark = std::string(1, kEllipsis) + end;
    std::size_t keep = fitter.Prefix(minSize, rest, mark);
    std::string last = rest.substr(0, keep);
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    // What the cut leaves out must hold no digit: a number is never cut.
    if (HasDigit(std::string_view(rest).substr(keep)))
        return wholeValue();
    cut.lines.push_back(last + mark);
    return cut;
}

} // namespace plat
