import { memo, useState } from 'react';
import type { Finding } from '../../../engine/checks/finding';
import { RuleLink } from '../../../methods/RuleLink';
import { SeverityIcon } from '../../../platform/widgets/SeverityIcon';
import { severityLabels } from './blockChoices';
import { checksSubtitle } from './cardTexts';

export interface ChecksCardProps {
  /** Already in the checks' order. */
  findings: readonly Finding[];
  onSelect: (finding: Finding) => void;
  onApply?: (finding: Finding) => void;
}

/** The plan checks' findings, each with the rule behind it and, where there is one, its one-click fix. */
export function ChecksCard({ findings, onSelect, onApply }: ChecksCardProps) {
  return (
    <section className="card findings" aria-label="Checks">
      <h2 className="chart-title">Checks</h2>
      <div className="chart-subtitle">{checksSubtitle(findings)}</div>
      {findings.length === 0 && <p className="muted">No issues found.</p>}
      {findings.map((finding) => (
        <FindingRow key={finding.id} finding={finding} onSelect={onSelect} onApply={onApply} />
      ))}
    </section>
  );
}

interface FindingRowProps {
  finding: Finding;
  onSelect: (finding: Finding) => void;
  onApply?: (finding: Finding) => void;
}

// A finding a drag step leaves as it was is the same object, and its row is not drawn again.
const FindingRow = memo(function FindingRow({ finding, onSelect, onApply }: FindingRowProps) {
  return (
    <div className={`finding finding-${finding.severity}`}>
      <button type="button" className="finding-select" disabled={!finding.blockId} onClick={() => onSelect(finding)}>
        <span className="finding-head small">
          <SeverityIcon severity={finding.severity} /> {severityLabels[finding.severity]}
        </span>
        <strong className="finding-title">{finding.title}</strong>
        {finding.fix && <span className="small">Suggestion: {finding.fix}</span>}
      </button>
      <FindingDetails title={finding.title} detail={finding.detail} />
      {finding.blockAction && onApply && (
        <button type="button" className="primary small finding-apply" onClick={() => onApply(finding)}>
          {finding.blockAction.label}
        </button>
      )}
      <RuleLink rule={finding.rule} />
    </div>
  );
});

/**
 * A finding's detail, behind a toggle. A button and not a details element: the list shows a score of
 * findings, and each details element is a shadow tree of its own for the browser to build whenever the view
 * is shown.
 */
function FindingDetails({ title, detail }: { title: string; detail: string }) {
  const [open, setOpen] = useState(false);
  return (
    <div className="finding-details small">
      <button type="button" className="finding-details-toggle" aria-label={`Details: ${title}`} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span aria-hidden="true">
          {open ? '▾' : '▸'}
        </span>
        Details
      </button>
      {open && <p className="finding-detail">{detail}</p>}
    </div>
  );
}
