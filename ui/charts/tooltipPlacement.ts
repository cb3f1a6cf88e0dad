/**
 * Where a chart's hover box goes: beside what it describes and inside the plot, whatever its text. It sits
 * `gap` px right of its anchor; where that would run past the plot's right edge it flips to `gap` px left
 * of the anchor, and where neither side has room it keeps to the plot's edges.
 *
 * @example
 *   tooltipLeft({ left: 100, right: 120 }, 180, 800, 8) === 128 // room on the right
 *   tooltipLeft({ left: 700, right: 720 }, 180, 800, 8) === 512 // flipped to the left of the bar
 */

/** The horizontal extent the box describes: a bar's slot, or a single point (left = right). */
export interface TooltipAnchor {
  left: number;
  right: number;
}

export function tooltipLeft(anchor: TooltipAnchor, boxWidth: number, plotWidth: number, gap: number): number {
  const after = anchor.right + gap;
  if (after + boxWidth <= plotWidth) return after;
  const before = anchor.left - gap - boxWidth;
  if (before >= 0) return before;
  return Math.max(0, plotWidth - boxWidth);
}
