import { markColors as c, markLabel } from './markColors';

export interface BarsMarkProps {
  size?: number;
  title?: string;
  className?: string;
}

type Bar = readonly [x: number, y: number, height: number];

// Weekly volumes: past weeks, the next build, and the goal block rising to its capped peaks.
const barGroups: readonly { colour: string; bars: readonly Bar[] }[] = [
  { colour: c.past, bars: [[5, 44, 4], [8.8, 41, 7], [12.6, 39, 9], [16.4, 44, 4]] },
  { colour: c.next, bars: [[22, 42, 6], [25.8, 38, 10], [29.6, 34, 14], [33.4, 32, 16], [37.2, 42, 6]] },
  { colour: c.goal, bars: [[42.5, 35, 13], [46.3, 28, 20], [50.1, 21, 27], [53.9, 15, 33], [57.7, 36, 12]] },
  { colour: c.cap, bars: [[46.3, 28, 3], [50.1, 21, 4], [53.9, 15, 5]] },
];

/** The bar-chart form of the logo, the second face of the loading mark. */
export function BarsMark({ size = 24, title, className }: BarsMarkProps) {
  return (
    <svg viewBox="0 0 64 64" width={size} height={size} className={className} {...markLabel(title)}>
      <path d="M3 49 H61" style={{ fill: 'none', stroke: c.line }} strokeWidth={1.8} />
      {barGroups.flatMap(({ colour, bars }) =>
        bars.map(([x, y, height]) => (
          <rect key={`${colour}-${x}`} x={x} y={y} width={2.8} height={height} style={{ fill: colour }} />
        )),
      )}
    </svg>
  );
}
