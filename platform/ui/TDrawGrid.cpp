/*
 * Registers TDrawGrid's published properties for form descriptions. Each default given here
 * matches the initial value the grid fields start with, such as 5 columns and rows, 64 by 24 pixel
 * cells, one fixed row and column, a grid line of 1 and clBtnFace for fixed cells.
 */
#include "TDrawGrid.h"

#include "ClassBuilder.h"
#include "IdentMap.h"
#include "StandardIdents.h"

namespace {
[[maybe_unused]] const ClassInfo& Registered = TDrawGrid::StaticClass();
}  // namespace

const ClassInfo& TDrawGrid::StaticClass() {
  // Options is published as a set named by GridOptionEnum. ColWidths and RowHeights are published
  // as objects: the string lists the grid keeps, whose changes reach the widths and heights.
  static const ClassInfo& info =
      ClassBuilder<TDrawGrid>("TDrawGrid", TCustomGrid::StaticClass())
          .Property("ColCount", &TDrawGrid::GetColCount, &TDrawGrid::SetColCount, 5)
          .Property("RowCount", &TDrawGrid::GetRowCount, &TDrawGrid::SetRowCount, 5)
          .Property("DefaultColWidth", &TDrawGrid::GetDefaultColWidth, &TDrawGrid::SetDefaultColWidth, 64)
          .Property("DefaultRowHeight", &TDrawGrid::GetDefaultRowHeight, &TDrawGrid::SetDefaultRowHeight, 24)
          .Property("DefaultDrawing", &TDrawGrid::GetDefaultDrawing, &TDrawGrid::SetDefaultDrawing, true)
          .Ident("FixedColor", &TDrawGrid::GetFixedColor, &TDrawGrid::SetFixedColor, ColorIdents(), clBtnFace)
          .Property("FixedCols", &TDrawGrid::GetFixedCols, &TDrawGrid::SetFixedCols, 1)
          .Property("FixedRows", &TDrawGrid::GetFixedRows, &TDrawGrid::SetFixedRows, 1)
          .Property("GridLineWidth", &TDrawGrid::GetGridLineWidth, &TDrawGrid::SetGridLineWidth, 1)
          .Set("Options", &TDrawGrid::GetOptions, &TDrawGrid::SetOptions, GridOptionEnum())
          .Object("ColWidths", &TDrawGrid::GetColWidthList, &TDrawGrid::SetColWidthList)
          .Object("RowHeights", &TDrawGrid::GetRowHeightList, &TDrawGrid::SetRowHeightList)
          .Build();
  return info;
}
