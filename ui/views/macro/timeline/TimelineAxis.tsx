import { memo } from 'react';
import type { Race } from '../../../engine/types';
import { RaceSummit } from '../../../methods/RaceSummit';
import type { AxisTick } from './axisTicks';
import { raceLabelMinWeekPx, raceMarkerLabel, raceMarkerTitle } from './timelineTexts';

// A label that would be cut by the end of the track is left out; its tick line stays.
const axisLabelPx = 30;

/** The month and year row: a thin line per month, the year in bold above the month. */
export const TimelineAxis = memo(function TimelineAxis({ ticks, trackWidth }: { ticks: readonly AxisTick[]; trackWidth: number }) {
  return (
    <div className="tl-track tl-axis" aria-hidden>
      {ticks.map((tick) => {
        const fits = tick.left + axisLabelPx <= trackWidth;
        return (
          <div key={tick.index} className={tick.month === 0 ? 'tl-tick tl-year' : 'tl-tick'} style={{ left: tick.left }}>
            {fits && tick.yearLabel && <strong className="tl-tick-year">{tick.yearLabel}</strong>}
            {fits && tick.monthLabel && <span className="tl-tick-month">{tick.monthLabel}</span>}
          </div>
        );
      })}
    </div>
  );
});

export interface RaceMark {
  race: Race;
  left: number;
  /** The width its label may take before the next marker; null for no label. */
  labelRoom: number | null;
}

interface RaceRowProps {
  marks: readonly RaceMark[];
  weekPx: number;
  onSelectRace: (id: string) => void;
}

/** A summit per race in the shown weeks; a click opens the race for editing. */
export const RaceRow = memo(function RaceRow({ marks, weekPx, onSelectRace }: RaceRowProps) {
  const labelled = weekPx >= raceLabelMinWeekPx;
  return (
    <div className="tl-track tl-races">
      {marks.map(({ race, left, labelRoom }) => (
        <button
          key={race.id}
          type="button"
          className={`tl-race tl-race-${race.priority}`}
          style={{ left }}
          title={raceMarkerTitle(race)}
          aria-label={raceMarkerTitle(race)}
          onClick={(event) => {
            event.stopPropagation();
            onSelectRace(race.id);
          }}
        >
          <RaceSummit priority={race.priority} tentative={race.tentative} />
          {labelled && labelRoom !== null && (
            <span className="tl-race-label" style={{ maxWidth: labelRoom }}>
              {raceMarkerLabel(race)}
            </span>
          )}
        </button>
      ))}
    </div>
  );
});
