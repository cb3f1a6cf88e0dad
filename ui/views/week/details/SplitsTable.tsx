import type { FileLap } from '../../../engine/files/types';
import type { KmSplit } from '../../../engine/runAnalysis/trace';
import { lapRow, splitRow, type SplitsOrLaps, type TableMode } from './activityAnalysis';

export interface SplitsTableProps {
  table: SplitsOrLaps;
  splits: readonly KmSplit[];
  laps: readonly FileLap[];
  onMode: (mode: TableMode) => void;
}

const modes: readonly { mode: TableMode; label: string }[] = [
  { mode: 'splits', label: 'Km splits' },
  { mode: 'laps', label: 'Laps' },
];

/** The run kilometre by kilometre, or lap by lap as the watch recorded it. */
export function SplitsTable({ table, splits, laps, onMode }: SplitsTableProps) {
  const showsSplits = table.showing === 'splits';
  const rows = showsSplits ? splits.map(splitRow) : laps.map(lapRow);
  return (
    <section>
      <div className="detail-head">
        <div className="section-title">{showsSplits ? 'Km splits' : 'Laps'}</div>
        {table.canSwitch && (
          <div className="seg-group" role="group" aria-label="Table">
            {modes.map(({ mode, label }) => (
              <button
                key={mode}
                type="button"
                className={mode === table.showing ? 'seg active' : 'seg'}
                aria-pressed={mode === table.showing}
                onClick={() => onMode(mode)}
              >
                {label}
              </button>
            ))}
          </div>
        )}
      </div>
      <table className="data">
        <thead>
          <tr>
            <th>{showsSplits ? 'Km' : 'Lap'}</th>
            <th>Distance</th>
            <th>Time</th>
            <th>Pace</th>
            <th>HR</th>
            {showsSplits && <th>Climb</th>}
          </tr>
        </thead>
        <tbody>
          {rows.map((cells) => (
            <tr key={cells[0]}>
              {cells.map((cell, i) => (
                <td key={i} className={i > 0 ? 'num' : undefined}>
                  {cell}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
