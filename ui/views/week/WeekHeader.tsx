import { useRef, useState } from 'react';
import { Tile } from '../../charts/Tile';
import { type DateEntry, dateProblem, isUnusableEntry } from '../../engine/dates/dateInput';
import { addWeeks, formatDate, mondayOf } from '../../engine/dates/dates';
import type { TrainingState } from '../../engine/model/trainingModel';
import type { Block, Plan, Session } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { isStoredMonday } from '../../engine/dates/storedDates';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { MondayField } from '../../platform/widgets/MondayField';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { paceTile, weekNote, weekTotals } from './texts/weekTexts';

interface WeekNavProps {
  monday: string;
  today: string;
  hasEdits: boolean;
  onWeekChange: (monday: string) => void;
  onOpenSeason: () => void;
  onResetWeek: () => void;
}

export function WeekNav({ monday, today, hasEdits, onWeekChange, onOpenSeason, onResetWeek }: WeekNavProps) {
  // What the field's text stands for; another week shown replaces the text, and with it any refusal.
  const [entry, setEntry] = useState<DateEntry>('date');
  const [shownMonday, setShownMonday] = useState(monday);
  if (monday !== shownMonday) {
    setShownMonday(monday);
    setEntry('date');
  }
  // A text that stands for no day, or for one the store cannot keep, is named as the field is marked; a
  // text still being typed, or an emptied one, simply leaves the week where it is.
  const problem = isUnusableEntry(entry) ? dateProblem('Week', entry, { required: false }) : null;
  const previous = addWeeks(monday, -1);
  const next = addWeeks(monday, 1);
  // "Reset week" goes with the edits it drops: the keyboard stays in the bar, on the button before it.
  const handOffFocus = useFocusHandOff();
  const season = useRef<HTMLButtonElement>(null);
  return (
    <div className="week-nav row">
      <button type="button" aria-label="Previous week" disabled={!isStoredMonday(previous)} onClick={() => onWeekChange(previous)}>
        ←
      </button>
      <button type="button" onClick={() => onWeekChange(mondayOf(today))}>
        This week
      </button>
      <button type="button" aria-label="Next week" disabled={!isStoredMonday(next)} onClick={() => onWeekChange(next)}>
        →
      </button>
      {/* A text that stands for no day leaves the shown week as it is. */}
      <MondayField
        monday={monday}
        onChange={(week, weekEntry) => {
          setEntry(weekEntry);
          if (week !== '') onWeekChange(week);
        }}
        ariaLabel="Go to week"
        describedBy={problem ? 'go-to-week-problem' : undefined}
      />
      <FieldMessage id="go-to-week-problem" text={problem ?? undefined} />
      <button ref={season} type="button" title="See this week in the season view" onClick={onOpenSeason}>
        Season ↗
      </button>
      {hasEdits && (
        <button
          type="button"
          title="Drop all your changes to this week"
          onClick={() => {
            handOffFocus(() => season.current);
            onResetWeek();
          }}
        >
          Reset week
        </button>
      )}
    </div>
  );
}

interface WeekTilesProps {
  plan: Plan;
  monday: string;
  block: Block | undefined;
  sessions: readonly Session[];
  training: TrainingState;
  onOpenBlock: (blockId: string) => void;
}

export function WeekTiles({ plan, monday, block, sessions, training, onOpenBlock }: WeekTilesProps) {
  const totals = weekTotals(sessions);
  const paces = paceTile(training);
  return (
    <div className="tiles week-tiles">
      <Tile
        label={`Week of ${formatDate(monday)}`}
        value={
          block ? (
            <button type="button" className="link" title="Open this block in Macro plan" onClick={() => onOpenBlock(block.id)}>
              {block.name} ↗
            </button>
          ) : (
            'No running block'
          )
        }
        note={weekNote(plan, monday, block, training)}
      />
      <Tile label="Running" value={totals.runKm} unit="km" />
      <Tile label="Cycling" value={totals.rideKm} unit="km" />
      <Tile label="Time" value={totals.hours.toFixed(1)} unit="h" />
      <Tile label="Planned load" value={totals.load} note="same scale as Relative Effort" />
      <div className="tile">
        <div className="tile-label">
          <MethodLink method="training-paces">Paces</MethodLink>
          {paces.title}
        </div>
        <ul className="pace-list num">
          {paces.rows.map(([zone, range]) => (
            <li key={zone}>
              <span className="muted">{zone}</span> {range}
            </li>
          ))}
        </ul>
        <div className="tile-note">{paces.note}</div>
      </div>
    </div>
  );
}
