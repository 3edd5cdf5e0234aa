#include "controls/celldelegate.h"

#include <QApplication>
#include <QCommonStyle>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLine>

namespace {

// A text the style lays out as one line, whatever the width: no line breaks,
// no tabs or other control characters, no variants separated by U+009C.
bool oneLine(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == 0x9c || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

// The items of the styles we know are drawn by the common style's code,
// whose steps for an item of one line of text paint() repeats.
bool drawnAsCommon(const QStyle *style)
{
    return qstrcmp(style->metaObject()->className(), "QFusionStyle") == 0;
}

void layOut(QTextLayout &layout, int width)
{
    layout.beginLayout();
    for (qreal height = 0;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

} // namespace

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    constexpr auto Extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::WrapText;
    const bool plain = drawnAsCommon(style) && !(opt.features & Extras)
                       && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && opt.showDecorationSelected
                       && opt.direction == Qt::LeftToRight && oneLine(opt.text);
    if (!plain) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // As the style draws an item: clipped to the cell, the background, then the text.
    painter->save();
    painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & opt.rect : QRegion(opt.rect));
    // The background as the common style draws it, which the style above
    // leaves to it: without the colours of its own it works out first for
    // whatever it is asked to draw. A cell under the pointer goes to the style.
    if (opt.state & QStyle::State_MouseOver)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    else
        static_cast<const QCommonStyle *>(style)->QCommonStyle::drawPrimitive(QStyle::PE_PanelItemViewItem, &opt,
                                                                             painter, widget);
    if (!opt.text.isEmpty()) {
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        if (const Laid *laid = laidOut(opt, textRect))
            laid->layout.draw(painter, QPointF(textRect.x(), textRect.y() + laid->top));
    }
    painter->restore();
}

const CellDelegate::Laid *CellDelegate::laidOut(const QStyleOptionViewItem &opt, const QRect &textRect) const
{
    if (opt.font != m_font || opt.font.resolveMask() != m_font.resolveMask()) {
        m_laid.clear();
        m_font = opt.font;
    }
    const Key key{opt.text, textRect.width(), textRect.height(), int(opt.displayAlignment), int(opt.textElideMode)};
    if (const Laid *kept = m_laid.object(key))
        return kept;

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));

    // The whole text placed in the rectangle by the alignment; too wide, it is
    // elided, and only then laid out a second time.
    auto *laid = new Laid;
    QTextLayout &layout = laid->layout;
    layout.setText(opt.text);
    layout.setFont(opt.font);
    layout.setTextOption(textOption);
    // Kept whole, with its shaped glyphs: else drawing it shapes it again.
    layout.setCacheEnabled(true);
    layOut(layout, textRect.width());
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, opt.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    laid->top = placed.top() - textRect.top();
    const QTextLine line = layout.lineAt(0);
    if (line.height() + placed.top() <= textRect.top()) {
        // A line wholly above the rectangle shows nothing.
        layout.setText(QString());
        layOut(layout, textRect.width());
    } else if (line.naturalTextWidth() > textRect.width()) {
        layout.setText(QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, textRect.width()));
        layOut(layout, textRect.width());
    }
    m_laid.insert(key, laid);
    return m_laid.object(key);
}
