import { type KeyboardEvent as ReactKeyboardEvent, memo, type Ref, useRef } from 'react';
import { radioStep } from '../../../platform/widgets/radioKeys';
import { useEscapeLayer } from '../../../platform/hooks/useEscapeLayer';
import { useTakesFocus } from '../../../platform/hooks/useTakesFocus';
import type { Activity } from '../../../engine/activities/activity';
import type { Session, SessionType } from '../../../engine/types';
import { doneLabel, doneTooltip } from '../texts/weekTexts';
import { weekDetailId } from './weekFocus';
import { addSessionPresets } from './addPresets';
import { type CardDragControl, SessionCard } from './SessionCard';

export interface DayColumnProps {
  day: number;
  /** "Mon 9 Mar". */
  label: string;
  dateText: string;
  isToday: boolean;
  dropTarget: boolean;
  /** A day the store keeps: the last stored week runs into 2100, whose days take no session. */
  storable: boolean;
  sessions: readonly Session[];
  done: readonly Activity[];
  /** The planned session each done activity was matched to, by the activity's id. */
  plannedOf: (activityId: string) => Session | null;
  selectedId: string | null;
  addMenuOpen: boolean;
  columnRef: Ref<HTMLDivElement>;
  control: CardDragControl;
  onSelect: (id: string) => void;
  onToggleAddMenu: (day: number) => void;
  onAdd: (day: number, type: SessionType, km: number) => void;
}

/** One day of the grid; drawn again only when what it shows changes, not on every frame of a drag. */
export const DayColumn = memo(function DayColumn(props: DayColumnProps) {
  const { day, label, dateText, sessions, done, selectedId, control, onSelect, columnRef, plannedOf, onToggleAddMenu, onAdd } = props;
  const classes = ['week-day'];
  if (props.isToday) classes.push('is-today');
  if (props.dropTarget) classes.push('drop-target');
  return (
    <div ref={columnRef} className={classes.join(' ')} role="group" aria-label={`${label} ${dateText}`} data-day={day}>
      <div className="week-day-head">
        <strong>{label}</strong> <span className="muted">{dateText}</span>
      </div>
      {sessions.length === 0 && <div className="rest muted small">Rest</div>}
      {sessions.map((session) => (
        <SessionCard key={session.id} session={session} selected={selectedId === session.id} control={control} onSelect={onSelect} />
      ))}
      {done.map((activity) => {
        const planned = plannedOf(activity.id);
        return (
          <button
            key={activity.id}
            type="button"
            className={`done-activity${selectedId === activity.id ? ' selected' : ''}`}
            aria-expanded={selectedId === activity.id}
            aria-controls={weekDetailId}
            title={doneTooltip(planned)}
            onClick={() => onSelect(activity.id)}
          >
            {doneLabel(activity, planned)}
          </button>
        );
      })}
      {props.storable && <AddMenu day={day} open={props.addMenuOpen} onToggle={onToggleAddMenu} onAdd={onAdd} />}
    </div>
  );
});

interface AddMenuProps {
  day: number;
  open: boolean;
  onToggle: (day: number) => void;
  onAdd: (day: number, type: SessionType, km: number) => void;
}

function AddMenu({ day, open, onToggle, onAdd }: AddMenuProps) {
  return (
    <div className="add-menu">
      <button type="button" className="link" aria-expanded={open} onClick={() => onToggle(day)}>
        + Add
      </button>
      {open && <AddPresets day={day} onClose={() => onToggle(day)} onAdd={onAdd} />}
    </div>
  );
}

function AddPresets({ day, onClose, onAdd }: { day: number; onClose: () => void; onAdd: AddMenuProps['onAdd'] }) {
  const root = useRef<HTMLDivElement>(null);
  useTakesFocus(root);
  useEscapeLayer('layer', true, onClose);
  return (
    // A menu is walked with the arrow keys, as its role promises; Tab still goes through it too.
    <div ref={root} className="add-presets" role="menu" onKeyDown={moveInMenu}>
      {addSessionPresets.map((preset) => (
        <button key={preset.type} type="button" role="menuitem" onClick={() => onAdd(day, preset.type, preset.km)}>
          {preset.label}
        </button>
      ))}
    </div>
  );
}

// The menu's items go round with the arrow keys as a radio group's options do; a key it takes never
// reaches the week's own ← and → either.
function moveInMenu(event: ReactKeyboardEvent<HTMLDivElement>) {
  const items = [...event.currentTarget.querySelectorAll<HTMLElement>('[role="menuitem"]')];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const next = radioStep(event.key, at < 0 ? 0 : at, items.length);
  if (next === null) return;
  event.preventDefault();
  items[next].focus();
}
