import { evidenceLevelLabels, evidenceLevelNotes, type EvidenceLevel } from './areas';

function levelBadgeText(level: EvidenceLevel): string {
  return level === 'def' ? 'Definition' : `${level} · ${evidenceLevelLabels[level]}`;
}

/** The evidence level as a pill, its note as the tooltip. */
export function LevelBadge({ level }: { level: EvidenceLevel }) {
  return (
    <span className={`level-badge level-${level}`} title={evidenceLevelNotes[level]}>
      {levelBadgeText(level)}
    </span>
  );
}
