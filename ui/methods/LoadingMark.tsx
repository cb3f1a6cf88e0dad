import { BarsMark } from './BarsMark';
import { BrandMark } from './BrandMark';
import { markLabel } from './markColors';

export interface LoadingMarkProps {
  size?: number;
  label?: string;
  /** "mark-syncing" runs the cross-fade at the syncing indicator's faster pace. */
  className?: string;
}

/** The brand mark and the bars mark cross-fading; the style sheet keeps only the brand mark without motion. */
export function LoadingMark({ size = 64, label, className }: LoadingMarkProps) {
  return (
    <span
      className={className ? `mark-transition ${className}` : 'mark-transition'}
      style={{ width: size, height: size }}
      {...markLabel(label)}
    >
      <BrandMark size={size} className="mark-b" />
      <BarsMark size={size} className="mark-c" />
    </span>
  );
}
