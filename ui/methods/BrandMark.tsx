import { markColors as c, markLabel } from './markColors';

export interface BrandMarkProps {
  size?: number;
  title?: string;
  className?: string;
}

const round = { fill: 'none', strokeLinecap: 'round', strokeLinejoin: 'round' } as const;

/** The logo: two past peaks rising to the goal summit; below 32 px a simpler drawing that stays legible. */
export function BrandMark({ size = 24, title, className }: BrandMarkProps) {
  return (
    <svg viewBox="0 0 64 64" width={size} height={size} className={className} {...markLabel(title)}>
      {size >= 32 ? <FullDrawing /> : <SmallDrawing />}
    </svg>
  );
}

function FullDrawing() {
  return (
    <>
      <path d="M4 48 H60" style={{ ...round, stroke: c.line }} strokeWidth={2.2} />
      <path d="M11 37 L25.5 30 L47 13" style={{ ...round, stroke: c.line }} strokeWidth={1.4} strokeDasharray="2 2.4" />
      <path d="M6 48 L11 41 L16 48" style={{ ...round, stroke: c.past }} strokeWidth={2.4} />
      <path d="M18 48 L25.5 36 L33 48" style={{ ...round, stroke: c.next }} strokeWidth={2.6} />
      <path d="M34 48 L47 19 L60 48 Z" style={{ fill: c.goal }} />
      <path d="M41.6 31.4 L47 19 L52.4 31.4 L49.6 28.8 L47 31.6 L44.4 28.8 Z" style={{ fill: c.cap }} />
      <circle cx={11} cy={37} r={1.7} style={{ fill: c.past }} />
      <circle cx={25.5} cy={30} r={1.9} style={{ fill: c.next }} />
      <circle cx={47} cy={13} r={2.4} style={{ fill: c.cap, stroke: c.goal }} strokeWidth={0.8} />
    </>
  );
}

function SmallDrawing() {
  return (
    <>
      <path d="M2 50 H62" style={{ ...round, stroke: c.line }} strokeWidth={5} />
      <path d="M4 50 L16 32 L28 50" style={{ ...round, stroke: c.next }} strokeWidth={6} />
      <path d="M28 50 L45 12 L62 50 Z" style={{ fill: c.goal }} />
      <path d="M38.3 35.2 L45 12 L51.7 35.2 L48.2 31.8 L45 35.6 L41.8 31.8 Z" style={{ fill: c.cap }} />
    </>
  );
}
