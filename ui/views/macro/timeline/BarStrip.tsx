import { barsPath, type WeeklyBar } from './timelineGeometry';

interface BarStripProps {
  /** Names the strip for its colours. */
  className: string;
  bars: readonly WeeklyBar[];
  /** The strip's height: its bars stand on its bottom edge. */
  heightPx: number;
  cornerPx?: number;
}

/**
 * A row of bars drawn as one path: years of weekly bars are one element for the browser to style and lay
 * out, not a box each, which made the plan timeline slow to show.
 */
export function BarStrip({ className, bars, heightPx, cornerPx = 0 }: BarStripProps) {
  return (
    <svg className={`tl-bars ${className}`} height={heightPx} aria-hidden>
      <path d={barsPath(bars, heightPx, cornerPx)} />
    </svg>
  );
}
