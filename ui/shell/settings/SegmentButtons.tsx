/** A labelled row of segment buttons, one of them active; a press hands its value on. */
export interface Segment<T> {
  value: T;
  label: string;
}

export interface SegmentButtonsProps<T> {
  label: string;
  segments: readonly Segment<T>[];
  /** Null while nothing is chosen yet (the setup's watch question). */
  active: T | null;
  onChoose: (value: T) => void;
}

export function SegmentButtons<T extends string | number>({ label, segments, active, onChoose }: SegmentButtonsProps<T>) {
  return (
    <div className="row" role="group" aria-label={label}>
      {segments.map((segment) => (
        <button
          key={segment.value}
          type="button"
          className={segment.value === active ? 'seg active' : 'seg'}
          aria-pressed={segment.value === active}
          onClick={() => onChoose(segment.value)}
        >
          {segment.label}
        </button>
      ))}
    </div>
  );
}
