import { markColors as c } from './markColors';

export interface RaceSummitProps {
  priority: 'A' | 'B' | 'C';
  tentative?: boolean;
}

/** A C race is drawn smaller; the height keeps the view box's proportion. */
export function raceSummitSize(priority: RaceSummitProps['priority']): { width: number; height: number } {
  const width = priority === 'C' ? 11 : 15;
  return { width, height: Math.round(width * 0.875) };
}

/** A race on the plan timeline: a summit, filled and capped only for a confirmed A race. */
export function RaceSummit({ priority, tentative = false }: RaceSummitProps) {
  const { width, height } = raceSummitSize(priority);
  const filled = priority === 'A' && !tentative;
  const outline = filled ? c.goal : priority === 'B' && !tentative ? c.next : c.line;
  return (
    <svg className="race-summit" viewBox="0 0 16 14" width={width} height={height} aria-hidden>
      <path
        d="M1.2 12.8 L8 1.6 L14.8 12.8 Z"
        style={{ fill: filled ? c.goal : 'none', stroke: outline }}
        strokeWidth={1.4}
        strokeDasharray={tentative ? '2 1.6' : undefined}
      />
      {filled && <path d="M5.3 6.1 L8 1.6 L10.7 6.1 L9.3 5.2 L8 6.6 L6.7 5.2 Z" style={{ fill: c.cap }} />}
    </svg>
  );
}
