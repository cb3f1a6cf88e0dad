import { useMemo } from 'react';
import type { Finding } from '../../engine/checks/finding';
import { formatDate } from '../../engine/dates/dates';
import { mergePlanFile, type PlanCut, type PlanMerge } from '../../engine/share/mergePlanFile';
import type { PlanFile } from '../../engine/share/planFile';
import type { Block, Plan } from '../../engine/types';
import { WorkingButton } from '../../platform/widgets/WorkingButton';
import { checkSummary } from './shareTexts';
import { countOf, formatNumber } from '../../engine/numbers/shown';

/** "Base: 2 Mar 2026, 6 wk, 40→55 km". */
export function blockLine(block: Block): string {
  return `${block.name}: ${formatDate(block.startWeek)}, ${block.weeks} wk, ${formatNumber(block.startKm)}→${formatNumber(block.peakKm)} km`;
}

function cutLine(cut: PlanCut): string {
  const parts = [cut.endsBefore && `ends before ${formatDate(cut.endsBefore)}`, cut.resumesOn && `resumes on ${formatDate(cut.resumesOn)}`];
  return `${cut.name}: ${parts.filter(Boolean).join(', ')}`;
}

const severityWords: Record<Finding['severity'], string> = { info: 'Note', warning: 'Warning', critical: 'Must fix' };

function Changes({ merge, file }: { merge: PlanMerge; file: PlanFile }) {
  const { before, after, cut } = merge;
  const ownIds = new Set(before.blocks.map((b) => b.id));
  const shortened = new Set(cut.map((c) => c.name));
  // A block the file only shortens is listed under Shortens, not here.
  const removed = before.blocks.filter((b) => !shortened.has(b.name));
  return (
    <>
      <h4>Adds</h4>
      <ul>
        {after.blocks.filter((b) => !ownIds.has(b.id)).map((b) => <li key={b.id}>{blockLine(b)}</li>)}
        {file.races.map((r) => <li key={r.id}>Race: {r.name}, {formatDate(r.date)}</li>)}
        {after.goals.map((g) => <li key={g.id}>Goal: {g.label}</li>)}
      </ul>
      {(removed.length > 0 || before.races.length > 0) && (
        <>
          <h4>
            Removes <span className="muted">(yours in the weeks of {formatDate(merge.from)} – {formatDate(merge.to)})</span>
          </h4>
          <ul>
            {removed.map((b) => <li key={b.id}>{blockLine(b)}</li>)}
            {before.races.map((r) => <li key={r.id}>Race: {r.name}, {formatDate(r.date)}</li>)}
          </ul>
        </>
      )}
      {cut.length > 0 && (
        <>
          <h4>Shortens</h4>
          <ul>
            {cut.map((c) => <li key={c.name}>{cutLine(c)}</li>)}
          </ul>
        </>
      )}
    </>
  );
}

function ShareCheckSummary({ plan, merge, checksFor }: { plan: Plan; merge: PlanMerge; checksFor: (plan: Plan) => Finding[] }) {
  const summary = useMemo(() => {
    const raceIds = new Set(merge.after.races.map((r) => r.id));
    return checkSummary(checksFor(plan), checksFor(merge.result), raceIds, merge.from, merge.to);
  }, [plan, merge, checksFor]);
  return (
    <>
      <p>
        <b>Checks</b>: {countOf(summary.warningsNow, 'warning')} now → {summary.warningsAfter} after
      </p>
      {summary.otherNew.length > 0 && (
        <ul>
          {summary.otherNew.map((f) => <li key={f.id}>{f.title}</li>)}
        </ul>
      )}
      {summary.toFlag.length === 0 ? (
        <p>
          <b>Hand-over</b>: smooth: nothing new to flag going into the plan, or out of it into what you had planned after.
        </p>
      ) : (
        <>
          <p>
            <b>Hand-over</b>: to look at once accepted (the Checks panel has the fixes):
          </p>
          <ul>
            {summary.toFlag.map((f) => <li key={f.id}>{severityWords[f.severity]}: {f.title}</li>)}
          </ul>
        </>
      )}
    </>
  );
}

interface PlanPreviewProps {
  plan: Plan;
  file: PlanFile;
  checksFor: (plan: Plan) => Finding[];
  /** True while the accepted plan is being stored. */
  accepting: boolean;
  onAccept: (merge: PlanMerge) => void;
  onCancel: () => void;
}

export function PlanPreview({ plan, file, checksFor, accepting, onAccept, onCancel }: PlanPreviewProps) {
  // Worked out again whenever the plan changes, so accepting never undoes an edit made meanwhile.
  const merge = useMemo(() => mergePlanFile(plan, file), [plan, file]);
  return (
    <div className="share-preview">
      <p>
        <b>{file.title}</b>
        {file.from && ` · from ${file.from}`} · made {formatDate(file.exportedAt)}
      </p>
      <p>
        Accepting replaces your plan from the week of <b>{formatDate(merge.from)}</b> to the week of <b>{formatDate(merge.to)}</b>. Everything before and after
        stays.
      </p>
      <Changes merge={merge} file={file} />
      <ShareCheckSummary plan={plan} merge={merge} checksFor={checksFor} />
      <div className="row">
        <WorkingButton className="primary" working={accepting} workingText="Accepting…" onClick={() => onAccept(merge)}>
          Accept this plan
        </WorkingButton>
        <button type="button" disabled={accepting} onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
