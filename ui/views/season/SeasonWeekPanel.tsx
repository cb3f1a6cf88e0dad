import { useRef } from 'react';
import type { PlanningContext } from '../../engine/model/loadModel';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import type { Plan, SessionChoice, WeekEdits } from '../../engine/types';
import { MethodLink } from '../../methods/MethodLink';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { KeySessionSection } from './KeySessionSection';
import { isEditableRow } from './ledgerRows';
import { blockNoteText, noKeySessionText, panelHeading, panelLabel, panelRaceLine, panelWeekLine, sectionHeadings } from './weekPanelTexts';

export interface SeasonWeekPanelProps {
  plan: Plan;
  ctx: PlanningContext;
  row: WindowWeek;
  edits: WeekEdits | undefined;
  /** The key session picked in the ledger, highlighted here. */
  focusSession: string | null;
  onChoose: (sessionId: string, choice: SessionChoice | null) => void;
  onOpenWeek: (monday: string) => void;
}

/** The selected week's key sessions, each with the formats it could take instead. */
export function SeasonWeekPanel({ plan, ctx, row, edits, focusSession, onChoose, onOpenWeek }: SeasonWeekPanelProps) {
  const headings = sectionHeadings(row.keySessions);
  const raceLine = panelRaceLine(row);
  // A choice draws its section anew without the option pressed: the section takes the focus, so the
  // keyboard goes on from there.
  const panel = useRef<HTMLElement>(null);
  const handOffFocus = useFocusHandOff();
  return (
    <aside ref={panel} className="card season-week-panel" aria-label={panelLabel(row)}>
      <div>
        <div className="small muted">{panelWeekLine(row)}</div>
        <h2>{panelHeading(row)}</h2>
        {raceLine && <div>{raceLine}</div>}
      </div>
      {row.block && (
        <p className="block-note">
          {blockNoteText(row.block)} <MethodLink method="key-session-choice">How the options work</MethodLink>
        </p>
      )}
      {row.keySessions.length === 0 && <p className="muted">{noKeySessionText(row)}</p>}
      {row.keySessions.map((session, i) => (
        <KeySessionSection
          key={session.id}
          plan={plan}
          ctx={ctx}
          weekStart={row.weekStart}
          session={session}
          heading={headings[i]}
          edits={edits}
          withAlternatives={isEditableRow(row)}
          focus={session.id === focusSession}
          onChoose={(sessionId, choice) => {
            handOffFocus(() => panel.current?.querySelectorAll<HTMLElement>('.season-key')[i]);
            onChoose(sessionId, choice);
          }}
        />
      ))}
      {row.past && row.keySessions.length > 0 && <p className="muted small">Past weeks stay as they were planned.</p>}
      <div className="small">
        <button type="button" className="link" onClick={() => onOpenWeek(row.weekStart)}>
          Open this week in Week ↗
        </button>{' '}
        to move days or edit a session step by step
      </div>
    </aside>
  );
}
