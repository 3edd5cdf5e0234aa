#pragma once

// The chart of the chart panel: a grid of rows (the points, each with a label)
// and columns (the series), drawn as a 2D or 3D bar, line or area chart. The
// grid is addressed like a cursor: set Row and Column, then read or write
// RowLabel, ColumnLabel and Data of that cell. Changes are gathered and drawn
// once the event loop runs (or at Refresh()), so filling many rows stays cheap.
//
// 2D types are drawn with Qt Charts, 3D types with Qt Data Visualization,
// which needs OpenGL; without it a 3D type is drawn as the 2D type of the
// same kind and a note beside the chart says so.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractAxis;
class QImage;
class QLabel;
class QStackedLayout;
class QChart;
class QChartView;
class Q3DBars;
class Q3DSurface;

class ChartControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int RowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int ColumnCount READ ColumnCount WRITE setColumnCount)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Column READ Column WRITE setColumn)
    Q_PROPERTY(QString RowLabel READ RowLabel WRITE setRowLabel)
    Q_PROPERTY(QString ColumnLabel READ ColumnLabel WRITE setColumnLabel)
    Q_PROPERTY(double Data READ Data WRITE setData)
    Q_PROPERTY(QString TitleText READ TitleText WRITE setTitleText)
    Q_PROPERTY(int ChartType READ ChartType WRITE setChartType)
    Q_PROPERTY(bool Repaint READ Repaint WRITE setRepaint)
    // What is shown: the labels of all rows and the values of column 1.
    Q_PROPERTY(QStringList RowLabels READ RowLabels)
    Q_PROPERTY(QList<double> Values READ Values)
    // True when the chart is drawn in 3D right now.
    Q_PROPERTY(bool Drawn3D READ Drawn3D)
    // The note beside the chart; empty when there is none.
    Q_PROPERTY(QString NoteText READ NoteText)

public:
    // The chart type numbers.
    enum Type { Bar3D = 0, Bar2D = 1, Line3D = 2, Line2D = 3, Area3D = 4, Area2D = 5 };

    explicit ChartControl(QWidget *parent = nullptr);
    ~ChartControl() override;

    int RowCount() const { return int(m_labels.size()); }
    void setRowCount(int n);
    int ColumnCount() const { return m_columns; }
    void setColumnCount(int n);
    int Row() const { return m_row; }
    void setRow(int row);
    int Column() const { return m_column; }
    void setColumn(int column);
    QString RowLabel() const;
    void setRowLabel(const QString &label);
    QString ColumnLabel() const;
    void setColumnLabel(const QString &label);
    double Data() const;
    void setData(double value);
    QString TitleText() const { return m_title; }
    void setTitleText(const QString &title);
    int ChartType() const { return m_type; }
    void setChartType(int type);
    bool Repaint() const { return m_repaint; }
    void setRepaint(bool on);
    // The unit written along the value axis ("Ft", "km"); none when empty.
    QString ValueUnit() const { return m_unit; }
    void setValueUnit(const QString &unit);
    // The value axis of the chart as drawn now: its lowest and highest value.
    std::pair<double, double> ValueAxisRange() const;
    // The place of the first and of the last point along the row axis of a 2D chart,
    // 0 at its left end and 1 at its right end.
    std::pair<double, double> RowAxisEnds() const;

    QStringList RowLabels() const { return m_labels; }
    QList<double> Values() const;
    bool Drawn3D() const { return m_drawn3D; }
    QString NoteText() const;

    // The value of a cell (row and column from 1); 0 outside the grid.
    double value(int row, int column) const;

    // Draws what the grid holds now.
    void Refresh();

    // The chart as a picture. A 3D chart is rendered by its graph, since a
    // grab of the widget does not see the OpenGL content.
    QImage picture();

    // Whether 3D drawing can be had here. Tests may decide it.
    static bool openGLAvailable();
    static void setOpenGLOverride(std::optional<bool> available);

signals:
    // The user selected a data point: the series (column) and the point (row), from 1.
    void PointSelected(int series, int dataPoint);

private:
    bool validCell() const;
    void scheduleDraw();
    void draw();
    void draw2D(int kind2D);
    void drawBars3D();
    void drawSurface3D(bool area);
    QAbstractAxis *rowAxis(QChart *chart);
    void showTitle();

    QStringList m_labels;
    QStringList m_columnLabels;
    QList<QList<double>> m_data; // [column][row]
    int m_columns = 1;
    int m_row = 1;
    int m_column = 1;
    QString m_title;
    QString m_unit;
    int m_type = Bar2D;
    bool m_repaint = true;
    bool m_drawn3D = false;
    bool m_pending = false;

    QLabel *m_titleLabel = nullptr;
    QLabel *m_note = nullptr;
    QStackedLayout *m_stack = nullptr;
    QChartView *m_view2D = nullptr;
    QWidget *m_barsBox = nullptr;
    Q3DBars *m_bars = nullptr;
    QWidget *m_surfaceBox = nullptr;
    Q3DSurface *m_surface = nullptr;
};
