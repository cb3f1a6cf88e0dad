import { useRef } from 'react';
import type { Finding } from '../../engine/checks/finding';
import type { Session } from '../../engine/types';
import { RuleLink } from '../../methods/RuleLink';
import { samePlaceAfterRemoval } from '../../platform/hooks/focusStops';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { SeverityIcon } from '../../platform/widgets/SeverityIcon';
import { checksCount, isKeySession, keySessionSteps, severityWords } from './texts/weekTexts';
import { weekdayShortNames } from '../shared/dayTexts';
import { weekdayIndex } from '../../engine/dates/dates';

interface WeekChecksCardProps {
  findings: readonly Finding[];
  blockFindings: readonly Finding[];
  ignored: ReadonlySet<string>;
  showIgnored: boolean;
  onToggleShowIgnored: () => void;
  onSetIgnored: (findingId: string, ignored: boolean) => void;
  onApplyFix: (finding: Finding) => void;
  onSelect: (sessionId: string) => void;
  onOpenBlock: (blockId: string) => void;
}

export function WeekChecksCard(props: WeekChecksCardProps) {
  const { findings, blockFindings, ignored, showIgnored } = props;
  const count = checksCount(findings, ignored);
  const shown = showIgnored ? findings : findings.filter((finding) => !ignored.has(finding.id));
  // A fix or an ignore takes its finding and its buttons off the card: the focus goes to the "Ignore" of the
  // finding now in its place, or of the one before it, or to the card's heading once none is left. Never to
  // a fix: a second Enter must not change the plan.
  const card = useRef<HTMLElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  const handOffFocus = useFocusHandOff();
  const handOffFromFinding = (pressed: HTMLElement) => {
    const ignore = pressed.closest('.finding')?.querySelector('[data-ignore]') ?? null;
    const samePlace = samePlaceAfterRemoval(card.current, ':scope > .finding [data-ignore]', ignore);
    handOffFocus(() => samePlace() ?? heading.current);
  };
  return (
    <section ref={card} className="card week-checks" aria-label="Week checks">
      <h2 ref={heading} className="chart-title" tabIndex={-1}>
        Week checks
      </h2>
      <div className="chart-subtitle">
        {count.active} active
        {count.ignored > 0 && (
          <>
            {' · '}
            {count.ignored} ignored{' '}
            <button type="button" className="link" onClick={props.onToggleShowIgnored}>
              {showIgnored ? 'hide' : 'show'}
            </button>
          </>
        )}
        {' · rules of thumb, not prescriptions'}
      </div>
      {shown.length === 0 && <p className="muted">{blockFindings.length > 0 ? "No issues in this week's sessions." : 'No issues this week.'}</p>}
      {blockFindings.length > 0 && (
        <div className="block-findings">
          <div className="section-title">From the plan: this week&apos;s block</div>
          {blockFindings.map((finding) => (
            <div key={finding.id} className={`finding finding-${finding.severity}`}>
              <FindingText finding={finding} ignored={false} />
              {finding.blockId && (
                <button type="button" className="link" onClick={() => props.onOpenBlock(finding.blockId as string)}>
                  Open the block in Macro plan ↗
                </button>
              )}
            </div>
          ))}
        </div>
      )}
      {shown.map((finding) => {
        const isIgnored = ignored.has(finding.id);
        return (
          // Its buttons are the keyboard way in; a click elsewhere on it is a pointer shortcut to its session.
          <div
            key={finding.id}
            className={`finding finding-${finding.severity}${isIgnored ? ' is-ignored' : ''}`}
            onClick={() => finding.sessionId && props.onSelect(finding.sessionId)}
          >
            <FindingText finding={finding} ignored={isIgnored} />
            <div className="row" onClick={(event) => event.stopPropagation()}>
              {finding.action && !isIgnored && (
                <button
                  type="button"
                  className="primary"
                  onClick={(event) => {
                    handOffFromFinding(event.currentTarget);
                    props.onApplyFix(finding);
                  }}
                >
                  {finding.action.label}
                </button>
              )}
              <button
                type="button"
                className="link"
                data-ignore
                onClick={(event) => {
                  handOffFromFinding(event.currentTarget);
                  props.onSetIgnored(finding.id, !isIgnored);
                }}
              >
                {isIgnored ? 'Un-ignore' : 'Ignore'}
              </button>
            </div>
          </div>
        );
      })}
    </section>
  );
}

function FindingText({ finding, ignored }: { finding: Finding; ignored: boolean }) {
  return (
    <>
      <div className="finding-head small">
        <SeverityIcon severity={finding.severity} /> {severityWords[finding.severity]}
        {ignored && ' · ignored'}
      </div>
      <div className="finding-title">{finding.title}</div>
      <div className="small">{finding.detail}</div>
      {finding.fix && <div className="small muted">Suggestion: {finding.fix}</div>}
      <RuleLink rule={finding.rule} />
    </>
  );
}

interface KeySessionsCardProps {
  sessions: readonly Session[];
  vdot: number;
  onSelect: (sessionId: string) => void;
}

export function KeySessionsCard({ sessions, vdot, onSelect }: KeySessionsCardProps) {
  return (
    <section className="card key-sessions" aria-label="Key sessions">
      <h2 className="chart-title">Key sessions</h2>
      <div className="chart-subtitle">Click one to see its workout profile.</div>
      {sessions.filter(isKeySession).map((session) => (
        <button key={session.id} type="button" className="key-session" onClick={() => onSelect(session.id)}>
          <strong>{weekdayShortNames[weekdayIndex(session.date)]}</strong> {session.title}
          <div className="small muted">{keySessionSteps(session, vdot)}</div>
        </button>
      ))}
    </section>
  );
}
