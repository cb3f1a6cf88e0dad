import { useRef, useState } from 'react';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { formatDate } from '../../engine/dates/dates';
import { formatResultTime, formatTime } from '../../engine/dates/durations';
import { testDurationS, testVdot } from '../../engine/model/fitness';
import { formatPaceRange, vdotFromPerformance } from '../../engine/paces/paces';
import type { FitnessTest, PaceZones, Race } from '../../engine/types';
import { marathonTimeFor } from './fitnessCardModel';
import { formatDecimals } from '../../engine/numbers/shown';

const paceRows: { zone: keyof PaceZones; use: string }[] = [
  { zone: 'E', use: 'Easy, long runs, warm-ups' },
  { zone: 'M', use: 'Marathon pace' },
  { zone: 'T', use: 'Threshold' },
  { zone: 'I', use: 'Intervals' },
  { zone: 'R', use: 'Repetitions, strides' },
];

export function PacesTable({ paces }: { paces: PaceZones }) {
  return (
    <table className="data paces-table">
      <thead>
        <tr>
          <th>Zone</th>
          <th>Pace /km</th>
          <th>Used for</th>
        </tr>
      </thead>
      <tbody>
        {paceRows.map((row) => (
          <tr key={row.zone}>
            <td>{row.zone}</td>
            <td className="num">{formatPaceRange(paces[row.zone])}</td>
            <td>{row.use}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function RaceResultsTable({ races }: { races: readonly Race[] }) {
  const newestFirst = [...races].sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0));
  return (
    <table className="data">
      <thead>
        <tr>
          <th>Race</th>
          <th>Result</th>
          <th>VDOT</th>
          <th>Marathon equivalent</th>
        </tr>
      </thead>
      <tbody>
        {newestFirst.map((race) => {
          const vdot = vdotFromPerformance(race.distanceM as number, race.resultTimeS as number);
          return (
            <tr key={race.id}>
              <td>
                {race.name} <span className="muted nowrap">({formatDate(race.date)})</span>
              </td>
              <td className="num">{formatResultTime(race.resultTimeS as number)}</td>
              <td className="num">{formatDecimals(vdot, 1)}</td>
              <td className="num">{formatTime(marathonTimeFor(vdot))}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function testDistance(test: FitnessTest): string {
  const km = `${(test.distanceM / 1000).toFixed(2)} km`;
  return test.durationS === testDurationS ? km : `${km} / ${Math.round(test.durationS / 60)}′`;
}

export function TestsTable({ tests, onDelete }: { tests: readonly FitnessTest[]; onDelete: (id: string, row: number) => void }) {
  const [confirming, setConfirming] = useState<string | null>(null);
  // The question replaces its row's Delete, and its answer the question: the focus goes to Keep, the safe
  // answer, and back to the row's Delete when kept. The keys keep the asking Delete from being reused as the
  // confirming one, with the focus on it.
  const table = useRef<HTMLTableElement>(null);
  const handOffFocus = useFocusHandOff();
  const ask = (id: string | null) => {
    handOffFocus(() => table.current?.querySelector<HTMLElement>(id === null ? `[data-test-id="${confirming}"]` : '.test-keep'));
    setConfirming(id);
  };
  const newestFirst = [...tests].reverse();
  return (
    <table ref={table} className="data tests-table">
      <thead>
        <tr>
          <th>Date</th>
          <th>30′ distance</th>
          <th>VDOT</th>
          <th>Marathon</th>
          <th>HR</th>
          <th>
            <span className="sr-only">Actions</span>
          </th>
        </tr>
      </thead>
      <tbody>
        {newestFirst.map((test, row) => {
          const vdot = testVdot(test);
          return (
            <tr key={test.id}>
              <td>{formatDate(test.date)}</td>
              <td className="num">{testDistance(test)}</td>
              <td className="num">{formatDecimals(vdot, 1)}</td>
              <td className="num">{formatTime(marathonTimeFor(vdot))}</td>
              <td className="num">{test.avgHrLast20 ?? '–'}</td>
              <td>
                {confirming === test.id ? (
                  <>
                    <button
                      key="confirm"
                      type="button"
                      className="link"
                      onClick={() => {
                        // An undo brings the test back as it was before the question, not half-deleted.
                        setConfirming(null);
                        onDelete(test.id, row);
                      }}
                    >
                      Delete
                    </button>{' '}
                    <button key="keep" type="button" className="link test-keep" onClick={() => ask(null)}>
                      Keep
                    </button>
                  </>
                ) : (
                  <button key="ask" type="button" className="link test-delete" data-test-id={test.id} onClick={() => ask(test.id)}>
                    Delete
                  </button>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
