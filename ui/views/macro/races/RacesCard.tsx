import { useRef, useState } from 'react';
import { formatDate } from '../../../engine/dates/dates';
import { formatTime } from '../../../engine/dates/durations';
import type { Plan, Race } from '../../../engine/types';
import { RaceForm } from './RaceForm';
import { formatRaceDistance } from './raceForm';
import { RowActions, rowAfterDelete } from './RowActions';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';

export interface RacesCardProps {
  plan: Plan;
  today: string;
  /** The race whose form is open, or null; the view owns it so that the timeline can open a race. */
  editId: string | null;
  onEditId: (id: string | null) => void;
  /** True once stored; a refused save keeps the form open with what was typed. */
  onSave: (race: Race) => Promise<boolean>;
  onDelete: (id: string) => Promise<unknown>;
}

/** "Delete?", or "Delete with its 2 goal(s)?" when race goals go with the race. */
function deleteQuestion(goals: number): string {
  return goals > 0 ? `Delete with its ${goals} goal(s)?` : 'Delete?';
}

export function RacesCard({ plan, today, editId, onEditId, onSave, onDelete }: RacesCardProps) {
  const [adding, setAdding] = useState(false);
  const [confirmId, setConfirmId] = useState<string | null>(null);
  // A race opened from outside (a race marker on the timeline) replaces a new race being added.
  const [seenEditId, setSeenEditId] = useState(editId);
  if (editId !== seenEditId) {
    setSeenEditId(editId);
    if (editId !== null) setAdding(false);
  }
  const races = [...plan.races].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
  const edited = adding ? null : (plan.races.find((race) => race.id === editId) ?? null);
  const formOpen = adding || edited !== null;

  const close = () => {
    setAdding(false);
    onEditId(null);
  };
  const save = async (race: Race) => {
    if (await onSave(race)) close();
  };
  const edit = (id: string) => {
    setAdding(false);
    onEditId(id);
  };
  const add = () => {
    onEditId(null);
    setAdding(true);
  };
  // A confirmed delete takes its row away: the focus goes on to the row that took its place.
  const card = useRef<HTMLElement>(null);
  const handOffFocus = useFocusHandOff();
  const confirmDelete = (id: string) => {
    const row = races.findIndex((race) => race.id === id);
    handOffFocus(() => rowAfterDelete(card.current, row));
    setConfirmId(null);
    if (editId === id) onEditId(null);
    void onDelete(id);
  };
  const goalCount = (id: string) => plan.goals.filter((goal) => goal.kind === 'race' && goal.raceId === id).length;

  return (
    <section ref={card} className="card races-card">
      <div className="card-head">
        <div className="chart-title">Races</div>
        <button type="button" onClick={add}>
          Add race
        </button>
      </div>
      {races.length === 0 ? (
        <p className="muted">No races yet.</p>
      ) : (
        <table className="data races-table">
          <tbody>
            {races.map((race) => (
              <tr key={race.id} className={!adding && race.id === editId ? 'row-selected' : undefined}>
                <td>
                  {formatDate(race.date)}
                  {race.tentative === true && ' (TBC)'}
                </td>
                <td className="race-name">
                  {race.name}
                  {race.resultTimeS !== undefined && <span className="muted"> · {formatTime(race.resultTimeS)}</span>}
                </td>
                <td className="race-sport">
                  {race.lane === 'run' ? 'Run' : 'Ride'} · {formatRaceDistance(race.distanceM)}
                </td>
                <td>
                  <span className={`prio prio-${race.priority}`}>{race.priority}</span>
                </td>
                <td>
                  <RowActions
                    name={race.name}
                    question={confirmId === race.id ? deleteQuestion(goalCount(race.id)) : null}
                    onEdit={() => edit(race.id)}
                    onAskDelete={() => setConfirmId(race.id)}
                    onConfirm={() => confirmDelete(race.id)}
                    onKeep={() => setConfirmId(null)}
                  />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {formOpen && <RaceForm key={edited?.id ?? 'new'} race={edited} today={today} onSave={save} onCancel={close} />}
    </section>
  );
}
