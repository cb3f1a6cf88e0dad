import { useLayoutEffect, useRef, useState } from 'react';
import { type TooltipAnchor, tooltipLeft } from './tooltipPlacement';

/**
 * The left edge of a hover box placed by `tooltipLeft`, from the box's own drawn width: its text (a long
 * unit, an average) decides how much room it needs. Measured before the browser paints, so the box never
 * shows at a place it then leaves.
 */
export function useTooltipLeft(anchor: TooltipAnchor, plotWidth: number, gap: number) {
  const box = useRef<HTMLDivElement>(null);
  const [boxWidth, setBoxWidth] = useState(0);
  // A box moves to another bar or point with its text: measured again whenever its anchor moves.
  useLayoutEffect(() => {
    setBoxWidth(box.current?.offsetWidth ?? 0);
  }, [anchor.left, anchor.right, plotWidth]);
  return { box, left: tooltipLeft(anchor, boxWidth, plotWidth, gap) };
}
