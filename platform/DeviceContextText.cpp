// Text of the device context: TextOut with the text alignment, measuring, and DrawText's laid-out lines.
#include "platform/DeviceContext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

bool DeviceContext::TextOut(int x, int y, const QString& text) {
    // When the context cannot draw, this returns false, draws nothing and leaves the current
    // position unchanged.
    if (!IsValid())
        return false;
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    const unsigned align = m_state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts at the current
    // position; either way the origin is mapped to device units.
    const Point origin = (align & TA_UPDATECP) ? ToDevice(m_state.currentPos.x, m_state.currentPos.y) : ToDevice(x, y);
    const int width = fm.horizontalAdvance(text);
    int dx = 0;
    // TA_CENTER is compared as a whole mask before TA_RIGHT is tested, so a value holding all of
    // TA_CENTER's bits centres the text rather than right-aligning it; a 60-pixel text centred
    // gets dx = -30.
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    // drawText takes the baseline, so this puts the baseline one ascent below the origin for top
    // alignment, at the origin for TA_BASELINE and one descent above it for TA_BOTTOM; the
    // whole-mask test again comes first.
    int baseline = fm.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -fm.descent();

    PreparePainter();
    // save and restore bracket the translation, rotation, font and pen so that none of them
    // carries into later drawing.
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->translate(origin.x, origin.y);
    if (m_state.font.escapement != 0)
        m_painter->rotate(-m_state.font.escapement / 10.0);
    if (m_state.bkMode == OPAQUE)
        m_painter->fillRect(QRect(dx, baseline - fm.ascent(), width, fm.height()), ToQColor(m_state.bkColor));
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(m_state.textColor));
    m_painter->drawText(QPoint(dx, baseline), text);
    m_painter->restore();

    if (align & TA_UPDATECP) {
        // Only x moves, by the text's advance: left-aligned text moves it right by the width,
        // right-aligned text moves it back, and centred text leaves it; the result is mapped back
        // to logical units.
        const int newX = (align & TA_CENTER) == TA_CENTER ? origin.x
                         : (align & TA_RIGHT)             ? origin.x - width
                                                          : origin.x + width;
        m_state.currentPos = Point(UnmapX(newX), m_state.currentPos.y);
    }
    return true;
}

Size DeviceContext::GetTextExtent(const QString& text) const {
    const QFontMetrics fm(DeviceFont(), m_device);
    // abs drops the negative sign that a mapping with a flipped axis gives to the logical advance
    // and height.
    const Size logical = DPtoLPSize(Size(fm.horizontalAdvance(text), fm.height()));
    return Size(std::abs(logical.cx), std::abs(logical.cy));
}

TextMetrics DeviceContext::GetTextMetrics() const {
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    // Each lambda maps one device length along its axis to a logical magnitude.
    auto y = [this](int v) { return std::abs(DPtoLPSize(Size(0, v)).cy); };
    auto x = [this](int v) { return std::abs(DPtoLPSize(Size(v, 0)).cx); };
    TextMetrics tm;
    tm.ascent = y(fm.ascent());
    tm.descent = y(fm.descent());
    tm.height = y(fm.ascent() + fm.descent());
    // Internal leading is the cell height above the font's pixel size, floored at 0.
    tm.internalLeading = y(std::max(0, fm.ascent() + fm.descent() - font.pixelSize()));
    tm.externalLeading = y(std::max(0, fm.leading()));
    tm.aveCharWidth = x(fm.averageCharWidth());
    tm.maxCharWidth = x(fm.maxWidth());
    // FW_DONTCARE is reported as FW_NORMAL, the weight it draws with.
    tm.weight = m_state.font.weight == FW_DONTCARE ? FW_NORMAL : m_state.font.weight;
    tm.italic = m_state.font.italic;
    tm.underlined = m_state.font.underline;
    tm.struckOut = m_state.font.strikeOut;
    // The TMPF_FIXED_PITCH bit is set for a font that is not fixed-pitch and clear for a
    // fixed-pitch one.
    tm.pitchAndFamily = QFontInfo(font).fixedPitch() ? 0 : TMPF_FIXED_PITCH;
    return tm;
}

// Splits text into the lines DrawText draws; measuring (DT_CALCRECT) and drawing both use it, so they agree.
void DeviceContext::LayoutText(const QString& text, int width, unsigned format, const QFontMetrics& fm,
                               std::vector<QString>* lines) const {
    QStringList paragraphs;
    // Single-line text loses its CR and LF characters, so its lines run together: "a\r\nb" becomes
    // "ab".
    if (format & DT_SINGLELINE) {
        QString one = text;
        one.remove(QChar('\r'));
        one.remove(QChar('\n'));
        paragraphs << one;
    } else {
        QString normalized = text;
        // CRLF is folded first so that it makes one break, not two, and a lone CR then breaks too:
        // "a\r\nb\rc" gives three paragraphs.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QChar('\r'), QChar('\n'));
        paragraphs = normalized.split(QChar('\n'));
    }
    for (QString paragraph : paragraphs) {
        if (format & DT_EXPANDTABS) {
            QString expanded;
            for (QChar c : paragraph) {
                if (c == QChar('\t'))
                    expanded += QString(8 - expanded.size() % 8, QChar(' '));
                else
                    expanded += c;
            }
            paragraph = expanded;
        }
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines->push_back(paragraph);
            continue;
        }
        // Greedy breaking at spaces; a word wider than the box stands alone on its line; the spaces at a break go.
        QString line;
        const int n = static_cast<int>(paragraph.size());
        int i = 0;
        // Each pass takes the spaces from i up to j and the word from j up to k, and the candidate
        // keeps those spaces; with room for "one two" only, " three" overflows, so "one two" is
        // pushed and "three" starts the next line.
        while (i < n) {
            int j = i;
            while (j < n && paragraph[j] == QChar(' '))
                ++j;
            int k = j;
            while (k < n && paragraph[k] != QChar(' '))
                ++k;
            const QString candidate = line + paragraph.mid(i, k - i);
            // k > j means a run of trailing spaces never causes a break and stays on the line, and
            // an empty line takes the next word even when that word is too wide.
            if (k > j && !line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
                lines->push_back(line);
                line = paragraph.mid(j, k - j);
            } else {
                line = candidate;
            }
            i = k;
        }
        lines->push_back(line);
    }
    if (format & DT_END_ELLIPSIS) {
        for (QString& line : *lines)
            if (fm.horizontalAdvance(line) > width)
                line = fm.elidedText(line, Qt::ElideRight, std::max(0, width));
    }
}

int DeviceContext::DrawText(const QString& text, Rect* rect, unsigned format) {
    if (!rect || !IsValid())
        return 0;
    QString shown = text;
    // A lone '&' at the end is dropped: "&File && Edit&" becomes "File & Edit".
    if (!(format & DT_NOPREFIX)) {
        // "&x" marks a mnemonic (shown without the '&'), "&&" is a literal '&'.
        QString out;
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i] == QChar('&') && i + 1 < shown.size())
                ++i;
            else if (shown[i] == QChar('&'))
                continue;
            out += shown[i];
        }
        shown = out;
    }
    // Layout and every position below are in device units.
    const Rect d = ToDevice(*rect);
    const QFont font = DeviceFont();
    const QFontMetrics fm(font, m_device);
    std::vector<QString> lines;
    LayoutText(shown, d.Width(), format, fm, &lines);
    const int lineHeight = fm.height();
    const int total = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT draws nothing: it keeps the left and top edges, sets the right and bottom edges
    // from the widest line and the number of lines, and returns the height in logical units.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        rect->right = UnmapX(d.left + widest);
        rect->bottom = UnmapY(d.top + total);
        return std::abs(DPtoLPSize(Size(0, total)).cy);
    }

    int y = d.top;
    // Vertical alignment applies to single-line text only; other text always starts at the top of
    // the box.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = d.top + (d.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = d.bottom - lineHeight;
    }
    const int y0 = y;
    PreparePainter();
    m_painter->save();
    if (!(format & DT_NOCLIP)) {
        Rect clip = d;
        clip.NormalizeRect();
        // An existing clip is intersected rather than replaced, so the box can only narrow it;
        // normalizing first gives a reversed box a positive width and height.
        m_painter->setClipRect(clip.ToQRect(), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(m_state.textColor));
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = d.left;
        // DT_CENTER is tested before DT_RIGHT, and each line is aligned on its own width.
        if (format & DT_CENTER)
            x = d.left + (d.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = d.right - w;
        if (m_state.bkMode == OPAQUE)
            m_painter->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_state.bkColor));
        // y is the top of the line, while drawText takes the baseline, which lies one ascent
        // lower.
        m_painter->drawText(QPoint(x, y + fm.ascent()), line);
        y += lineHeight;
    }
    m_painter->restore();
    return std::abs(DPtoLPSize(Size(0, y0 - d.top + total)).cy);
}

} // namespace platform
