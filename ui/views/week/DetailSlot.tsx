import { type RefObject, useEffect, useLayoutEffect, useRef } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { lthrOn, type HrProfile } from '../../engine/hr/hrProfile';
import { sessionColor } from '../../engine/intensityClasses/classTables';
import type { Session, SessionEdit } from '../../engine/types';
import { focusedFromKeyboard } from '../../platform/hooks/focusStops';
import { ActivityDetail } from './details/ActivityDetail';
import { PlannedSessionDetail } from './details/PlannedSessionDetail';
import { SessionEditor } from './editor/SessionEditor';
import { sessionCard, weekDetailId } from './grid/weekFocus';

export interface DetailSlotProps {
  selectedId: string | null;
  editing: boolean;
  sessions: readonly Session[];
  activities: readonly Activity[];
  /** Activity id → matched session id. */
  matches: ReadonlyMap<string, string>;
  fileIds: ReadonlySet<string>;
  monday: string;
  today: string;
  vdot: number;
  hr: HrProfile | null;
  onSelect: (id: string | null) => void;
  onEditing: (editing: boolean) => void;
  onMove: (session: Session, date: string) => void;
  /** True once stored. */
  onSave: (session: Session, patch: SessionEdit) => Promise<boolean>;
  onReset: (session: Session) => void;
  onDelete: (session: Session) => void;
}

/** The selected session (its detail or its editor) or the selected done activity, under the grid. */
export function DetailSlot(props: DetailSlotProps) {
  const { selectedId, editing, sessions, activities, matches, vdot, onSelect } = props;
  const slot = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (selectedId !== null) slot.current?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
  }, [selectedId, editing]);
  useDetailFocus(slot, selectedId);

  const session = sessions.find((candidate) => candidate.id === selectedId);
  const activity = session ? undefined : activities.find((candidate) => candidate.id === selectedId);
  let content = null;
  if (session && editing) {
    content = (
      <SessionEditor
        key={session.id}
        session={session}
        vdot={vdot}
        onSave={(patch) => props.onSave(session, patch)}
        onReset={() => props.onReset(session)}
        onDelete={() => props.onDelete(session)}
        onClose={() => props.onEditing(false)}
        focusAfter={() => slot.current?.querySelector<HTMLElement>('.edit-session')}
      />
    );
  } else if (session) {
    const done = activities.find((candidate) => matches.get(candidate.id) === session.id) ?? null;
    content = (
      <PlannedSessionDetail
        key={session.id}
        session={session}
        vdot={vdot}
        lthr={props.hr ? (lthrOn(props.hr.lthr, props.today)?.lthr ?? null) : null}
        color={sessionColor(session)}
        done={done}
        onOpenDone={(id) => onSelect(id)}
        onEdit={() => props.onEditing(true)}
        onClose={() => onSelect(null)}
        weekStart={props.monday}
        onMove={(date) => date !== session.date && props.onMove(session, date)}
      />
    );
  } else if (activity) {
    const planned = sessions.find((candidate) => candidate.id === matches.get(activity.id)) ?? null;
    content = (
      <ActivityDetail
        key={activity.id}
        activity={activity}
        planned={planned}
        vdot={vdot}
        hasFile={props.fileIds.has(activity.id)}
        onOpenPlanned={() => planned && onSelect(planned.id)}
        onClose={() => onSelect(null)}
      />
    );
  }
  return (
    <div ref={slot} id={weekDetailId} className="detail-slot">
      {content}
    </div>
  );
}

/**
 * A detail opened from the keyboard takes the focus on its heading: the slot scrolls itself into view, and a
 * card left with the focus out of sight would have the next Tab go on through the week instead. Opened by a
 * pointer, it leaves the focus where the press put it, as the editors do.
 *
 * The detail closed with the focus in it (by Escape or its Close button) gives the focus back to what opened
 * it, the session's card most often: a keyboard user goes on from there, not from the top of the page.
 */
function useDetailFocus(slot: RefObject<HTMLElement | null>, selectedId: string | null) {
  const opener = useRef<HTMLElement | null>(null);
  const shown = useRef<string | null>(null);
  useLayoutEffect(() => {
    const focused = document.activeElement;
    // The slot's own smooth scroll brings the heading into view; the focus must not jump the page first. A
    // key that opened it shows the ring, also on a card the pointer had focused, which WebKit would not.
    const focusHeading = (byKey?: true) =>
      slot.current?.querySelector<HTMLElement>('.detail-title')?.focus({ preventScroll: true, focusVisible: byKey });
    if (selectedId !== null) {
      const swapped = shown.current !== null;
      shown.current = selectedId;
      // A detail opened from within the slot (the done run of a planned session) keeps the first opener.
      if (slot.current?.contains(focused)) return;
      // The button that opened it there went with the detail before it: the new one's heading takes the focus.
      if (swapped && (focused === null || focused === document.body)) {
        focusHeading();
        return;
      }
      opener.current = focused instanceof HTMLElement && focused !== document.body ? focused : null;
      if (opener.current && focusedFromKeyboard(opener.current)) focusHeading(true);
      return;
    }
    const back = opener.current;
    const last = shown.current;
    opener.current = null;
    shown.current = null;
    if (focused !== null && focused !== document.body) return;
    // A session moved to another day ("Move to") has a new card there: the old one stands for it no more.
    if (back?.isConnected) back.focus();
    else if (last !== null) sessionCard(slot.current?.closest('.week-view') ?? null, last)?.focus();
  }, [slot, selectedId]);
}
