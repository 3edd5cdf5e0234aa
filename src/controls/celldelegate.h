#pragma once

#include <QCache>
#include <QFont>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>

// Draws the cells of a report list exactly as the style draws an item of one
// line of text, but lays each text out only once: a text drawn before in a
// cell of the same size is drawn again from its kept layout. Laying out a text
// (shaping its glyphs) is most of what painting a long list costs, and most
// cells show the same texts from one paint to the next. A cell with anything
// else (a check box, an icon, the focus frame, several lines) or under a style
// whose items are drawn otherwise is handed to the style as it is.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Key {
        QString text;
        int width = 0;
        int height = 0;
        int alignment = 0;
        int elide = 0;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.width, k.height, k.alignment, k.elide);
        }
    };
    struct Laid {
        QTextLayout layout; // the text as shown, elided where it is too wide
        int top = 0;        // where it is drawn, below the top of the text's rectangle
    };
    const Laid *laidOut(const QStyleOptionViewItem &opt, const QRect &textRect) const;

    mutable QFont m_font; // the font the kept layouts are of
    // A few screens of cells: enough to draw a list again from kept layouts, little memory.
    mutable QCache<Key, Laid> m_laid{1024};
};
