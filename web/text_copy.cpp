/*
 * Compares each frame with what the page was last given and sends only the differences: changed
 * rows first, then the question with its cell.
 */
#include "web/text_copy.h"

#include "machine/sjis.h"
#include "web/browser.h"

void TextCopy::update(const TextScreen& screen, const GraphicPlane& plane) {
  const FrameChanges changes = shown_.take(screen, plane);
  if (changes.text())
    for (int row = 1; row <= kScreenRows; ++row)
      if (changes.textRow(row)) browser::showRow(row, screen.rowText(row));
  const Asking& asking = screen.asking();
  const std::string cellText =
      asking.cellRow == 0
          ? std::string()
          : screen.rowText(asking.cellRow, asking.cellFirstColumn, asking.cellLastColumn);
  // The cell's text is compared separately because it can change while the question stays equal.
  if (askingShown_ && asking == asking_ && cellText == cellText_) return;
  asking_ = asking;
  cellText_ = cellText;
  askingShown_ = true;
  browser::showAsking(asking.questionRow, asking.cellRow, sjis::toUtf8(asking.cellName), cellText,
                      asking.escapeLeaves);
}
