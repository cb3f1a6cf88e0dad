import { useRef, useState } from 'react';
import type { Finding } from '../../engine/checks/finding';
import { addWeeks, mondayOf } from '../../engine/dates/dates';
import { isStoredDate, isStoredMonday } from '../../engine/dates/storedDates';
import { deleteSession, moveSession, restoreSession, swapSessions, updateSession, addSession } from '../../engine/edits/weekEdits';
import type { Session, SessionType, WeekEdits } from '../../engine/types';
import { emptyWeekEdits } from '../../engine/week/weekSessions';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { DetailSlot } from './DetailSlot';
import { presetSession } from './grid/addPresets';
import { WeekGrid } from './grid/WeekGrid';
import { WeekOverviewCard } from './overview/WeekOverviewCard';
import { KeySessionsCard, WeekChecksCard } from './WeekChecksCard';
import { WeekNav, WeekTiles } from './WeekHeader';
import { useFileIds } from './useFileIds';
import { useWeekData } from './useWeekData';
import { useWeekKeys } from './useWeekKeys';
import { dayOf, dayStop, sessionCard } from './grid/weekFocus';
import { useCardFocusFollows } from './grid/useCardFocusFollows';
import type { WeekViewProps } from './weekViewProps';

export type { WeekViewProps } from './weekViewProps';

/** One plan week, Monday to Sunday: planned and done sessions, the week's place and focus, checks and edits. */
export function WeekView(props: WeekViewProps) {
  const { plan, today, onWeekChange, onSaveEdits, ignored } = props;
  const data = useWeekData(props);
  const { monday, edits, sessions, vdot } = data;
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [editing, setEditing] = useState(false);
  // Another week (by its buttons, a typed week, another view) has none of this week's cards: an editor
  // left open there would hold the week's keys with nothing on screen to close it.
  const [editedWeek, setEditedWeek] = useState(monday);
  if (monday !== editedWeek) {
    setEditedWeek(monday);
    setEditing(false);
  }
  const [addMenuDay, setAddMenuDay] = useState<number | null>(null);
  const [showIgnored, setShowIgnored] = useState(false);
  const fileIds = useFileIds(props.activities);

  const select = (id: string | null) => {
    setSelectedId(id);
    setEditing(false);
  };
  // An edit that changes nothing is not stored: no command, no undo step. True once stored.
  const save = async (next: WeekEdits) => JSON.stringify(next) === JSON.stringify(edits) || onSaveEdits(next);
  // The last stored week runs into 2100, whose days the store refuses: nothing moves onto them.
  const move = (session: Session, date: string) => {
    if (date !== session.date && isStoredDate(date)) save(moveSession(edits, session, date));
  };
  const hasEdits = Object.keys(edits.sessions).length > 0 || edits.added.length > 0;

  // A deleted (or reset away) session takes its card and its editor's buttons with it, and another week
  // takes every card: the focus goes to the same day's first card, or its "+ Add", and after a reset that
  // keeps the session, to its editor's Delete.
  const view = useRef<HTMLDivElement>(null);
  const handOffFocus = useFocusHandOff();
  useCardFocusFollows(view);
  const handOffFromEditor = (day: number | null) => {
    if (day !== null) handOffFocus(() => view.current?.querySelector<HTMLElement>('.session-editor .danger') ?? dayStop(view.current, day));
  };
  const sessionDay = (session: Session) => dayOf(sessionCard(view.current, session.id));
  const focusedDay = () => {
    const focused = document.activeElement;
    if (view.current?.querySelector('.week-grid')?.contains(focused)) return dayOf(focused);
    const shown = sessions.find((session) => session.id === selectedId);
    return focused?.closest('.detail-slot') && shown ? sessionDay(shown) : null;
  };
  // The keys go as far as the buttons do, to the weeks the store keeps, and leave an open editor's unsaved
  // typing alone: while it is open the week stays.
  const changeWeek = (to: string) => {
    if (editing || !isStoredMonday(to)) return;
    const day = to === monday ? null : focusedDay();
    if (day !== null) handOffFocus(() => dayStop(view.current, day));
    onWeekChange(to);
  };

  useWeekKeys({
    previous: () => changeWeek(addWeeks(monday, -1)),
    next: () => changeWeek(addWeeks(monday, 1)),
    thisWeek: () => changeWeek(mondayOf(today)),
    escape: () => {
      if (editing) setEditing(false);
      else if (selectedId !== null) setSelectedId(null);
      else return false;
      return true;
    },
  });

  const add = (day: number, type: SessionType, km: number) => {
    const session = presetSession(type, km, { plan, monday, day, context: data.context });
    save(addSession(edits, session));
    setAddMenuDay(null);
    select(session.id);
  };

  const applyFix = (finding: Finding) => {
    const fix = finding.action;
    const session = fix && sessions.find((candidate) => candidate.id === fix.sessionId);
    if (!fix || !session) return;
    const partner = fix.kind === 'swap' ? sessions.find((candidate) => candidate.id === fix.withSessionId) : undefined;
    if (!partner) move(session, fix.toDate);
    else if (isStoredDate(session.date) && isStoredDate(partner.date)) save(swapSessions(edits, session, partner));
  };

  const noBlock = !data.runBlock && !sessions.some((session) => session.sport === 'run');
  return (
    <div ref={view} className="view week-view">
      <WeekNav
        monday={monday}
        today={today}
        hasEdits={hasEdits}
        onWeekChange={onWeekChange}
        onOpenSeason={props.onOpenSeason}
        onResetWeek={() => save(emptyWeekEdits(monday))}
      />
      <WeekTiles plan={plan} monday={monday} block={data.runBlock} sessions={sessions} training={props.training} onOpenBlock={props.onOpenBlock} />
      <WeekOverviewCard weekStart={monday} focus={data.focus} place={data.place} onSelect={select} />
      {noBlock && (
        <div className="banner banner-warning">
          No running block covers this week, so no runs are planned. Add a block in{' '}
          <button type="button" className="link" onClick={props.onOpenSeason}>
            the season view
          </button>{' '}
          or Macro plan, or add sessions to a day with “+ Add”.
        </div>
      )}
      <WeekGrid
        monday={monday}
        today={today}
        sessions={sessions}
        activities={data.weekActivities}
        matches={data.matches}
        selectedId={selectedId}
        addMenuDay={addMenuDay}
        onSelect={select}
        onMove={move}
        onToggleAddMenu={(day) => setAddMenuDay((open) => (open === day ? null : day))}
        onAdd={add}
      />
      <DetailSlot
        selectedId={selectedId}
        editing={editing}
        sessions={sessions}
        activities={props.activities}
        matches={data.matches}
        fileIds={fileIds}
        monday={monday}
        today={today}
        vdot={vdot}
        hr={props.hr}
        onSelect={select}
        onEditing={setEditing}
        onMove={move}
        onSave={(session, patch) => save(updateSession(edits, session, patch))}
        onReset={(session) => {
          handOffFromEditor(sessionDay(session));
          save(restoreSession(edits, session));
        }}
        onDelete={(session) => {
          handOffFromEditor(sessionDay(session));
          save(deleteSession(edits, session));
          select(null);
        }}
      />
      <div className="week-cards">
        <WeekChecksCard
          findings={data.findings}
          blockFindings={data.blockFindings}
          ignored={ignored}
          showIgnored={showIgnored}
          onToggleShowIgnored={() => setShowIgnored((shown) => !shown)}
          onSetIgnored={props.onSetIgnored}
          onApplyFix={applyFix}
          onSelect={select}
          onOpenBlock={props.onOpenBlock}
        />
        <KeySessionsCard sessions={sessions} vdot={vdot} onSelect={select} />
      </div>
    </div>
  );
}
