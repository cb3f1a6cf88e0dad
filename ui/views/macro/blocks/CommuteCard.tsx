import { useId, useRef, useState } from 'react';
import { type DateEntry, dateProblem } from '../../../engine/dates/dateInput';
import { formatDate, mondayOf } from '../../../engine/dates/dates';
import type { Commute } from '../../../engine/types';
import { samePlaceAfterRemoval } from '../../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../../platform/hooks/useFocusHandOff';
import { DateField } from '../../../platform/widgets/DateField';
import { todayIso } from '../../../platform/widgets/today';
import { NumberField } from '../../../platform/widgets/NumberField';
import { commuteKmRule, commuteKmToSave, exceptionToAdd, sortedExceptions } from './cardTexts';

export interface CommuteCardProps {
  commute: Commute;
  /** True once stored; a refused km stays in its field. */
  onSetKm: (km: number) => Promise<boolean>;
  /** null removes the week's exception. True once stored; a refused exception stays in its fields. */
  onSetException: (weekStart: string, km: number | null) => Promise<boolean>;
  /** The Monday of the empty timeline spot last picked, or null. */
  pickedWeek: string | null;
}

/** The always-on commute's weekly km, and the weeks that differ from it (holidays, travel). */
export function CommuteCard({ commute, onSetKm, onSetException, pickedWeek }: CommuteCardProps) {
  const [kmText, setKmText] = useState(String(commute.kmPerWeek));
  const [storedKm, setStoredKm] = useState(commute.kmPerWeek);
  // After a km the store refused, the km stored before: the card showed the typed km at once and goes back
  // to this one, which must not replace what was typed.
  const [refusedOver, setRefusedOver] = useState<number | null>(null);
  if (commute.kmPerWeek !== storedKm) {
    setStoredKm(commute.kmPerWeek);
    if (commute.kmPerWeek === refusedOver) setRefusedOver(null);
    else setKmText(String(commute.kmPerWeek));
  }
  const saveKm = async (km: number) => {
    const before = commute.kmPerWeek;
    setRefusedOver(null);
    if (!(await onSetKm(km))) setRefusedOver(before);
  };
  const [week, setWeek] = useState(pickedWeek ?? '');
  const [weekEntry, setWeekEntry] = useState<DateEntry>(pickedWeek ? 'date' : 'empty');
  const [lastPicked, setLastPicked] = useState(pickedWeek);
  if (pickedWeek !== lastPicked) {
    setLastPicked(pickedWeek);
    if (pickedWeek) {
      setWeek(pickedWeek);
      setWeekEntry('date');
    }
  }
  // A two-digit year still being typed becomes its week when the field is left, which a press on "Add"
  // does first: the button stays pressable meanwhile.
  const weekProblem = weekEntry === 'unfinished' ? null : dateProblem('Week', weekEntry, { required: false });
  const weekProblemId = useId();
  const [exceptionKmText, setExceptionKmText] = useState('0');

  const kmToSave = commuteKmToSave(kmText, commute.kmPerWeek);
  const toAdd = exceptionToAdd(week, exceptionKmText);
  const addable = toAdd !== null || (weekEntry === 'unfinished' && exceptionToAdd(mondayOf(todayIso()), exceptionKmText) !== null);
  const exceptions = sortedExceptions(commute);

  // Save and Add turn disabled once they have stored, and Remove goes with its row: the keyboard goes on to
  // the field the press came from, the next row's Remove, or the field of a new exception.
  const card = useRef<HTMLElement>(null);
  const handOffFocus = useFocusHandOff();
  const fieldNamed = (label: string) => () => card.current?.querySelector<HTMLElement>(`input[aria-label="${label}"]`) ?? null;
  const removeButtons = '.commute-exceptions button';

  return (
    <section ref={card} className="card commute-card" aria-label="Commute">
      <h2 className="chart-title">Commute</h2>
      <div className="chart-subtitle">Always-on cycling volume under every week of the Cycling lane.</div>
      <div className="commute-row">
        <NumberField
          caption={<span>Baseline km/week</span>}
          labelClassName="block-field"
          aria-label="Baseline km/week"
          rule={commuteKmRule('Baseline km/week')}
          text={kmText}
          onText={setKmText}
        />
        <button
          type="button"
          disabled={kmToSave === null}
          onClick={() => {
            if (kmToSave === null) return;
            handOffFocus(fieldNamed('Baseline km/week'));
            void saveKm(kmToSave);
          }}
        >
          Save
        </button>
      </div>
      <div className="block-group-title">Exception weeks</div>
      {exceptions.length === 0 ? (
        <p className="muted small">None. Add holiday or travel weeks, e.g. 0 km.</p>
      ) : (
        <ul className="commute-exceptions">
          {exceptions.map(({ weekStart, km }) => (
            <li key={weekStart}>
              <span>Week of {formatDate(weekStart)}</span>
              <span className="num">{km} km</span>
              <button
                type="button"
                className="link"
                onClick={(event) => {
                  const samePlace = samePlaceAfterRemoval(card.current, removeButtons, event.currentTarget);
                  handOffFocus(() => samePlace() ?? fieldNamed('Exception week')());
                  void onSetException(weekStart, null);
                }}
              >
                Remove
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className="commute-row">
        <div className="block-field">
          <span>Week{week !== '' && ` (week of ${formatDate(mondayOf(week))})`}</span>
          <DateField
            ariaLabel="Exception week"
            describedBy={weekProblem === null ? undefined : weekProblemId}
            value={week}
            onChange={(iso, entry) => {
              setWeek(iso);
              setWeekEntry(entry);
            }}
          />
        </div>
        <NumberField
          caption={<span>km</span>}
          labelClassName="block-field"
          className="commute-km"
          aria-label="km"
          rule={commuteKmRule('km')}
          text={exceptionKmText}
          onText={setExceptionKmText}
        />
        <button
          type="button"
          disabled={!addable}
          onClick={async () => {
            if (!toAdd) return;
            handOffFocus(fieldNamed('Exception week'));
            if (!(await onSetException(toAdd.weekStart, toAdd.km))) return;
            setWeek('');
            setWeekEntry('empty');
          }}
        >
          Add
        </button>
      </div>
      {weekProblem !== null && (
        <p id={weekProblemId} className="error-text small">
          {weekProblem}
        </p>
      )}
    </section>
  );
}
