import type { LibraryApplication } from '../../engine/library/planLibraryPlacement';
import { MethodLink } from '../../methods/MethodLink';
import { blockKindColor } from '../shared/phases';
import { addedBlockDetail, addedBlockName, replacementText, stripBarTitle, weeklyStrip } from './planLibraryModel';

export interface PlanLibrarySummaryProps {
  application: LibraryApplication;
  emphasis: string;
  keySessions: readonly string[];
}

/** The plan the card would apply: its weeks as a strip, its blocks, its level and key runs, what it replaces. */
export function PlanLibrarySummary({ application, emphasis, keySessions }: PlanLibrarySummaryProps) {
  const strip = weeklyStrip(application.added);
  const replaces = replacementText(application);
  return (
    <div className="library-summary">
      <div className="library-strip" role="img" aria-label={`Weekly running km of the plan: ${strip.map((week) => week.km).join(', ')}`}>
        {strip.map((week) => (
          <span
            key={week.weekStart}
            className="library-bar"
            title={stripBarTitle(week)}
            style={{ height: `${week.heightPct}%`, background: blockKindColor(week.kind) }}
          />
        ))}
      </div>
      <ul className="library-blocks">
        {application.added.map((block) => {
          const { name, method } = addedBlockName(block);
          return (
            <li key={block.id}>
              <span className="key-swatch" style={{ background: blockKindColor(block.kind) }} />
              <b>
                <MethodLink method={method}>{name}</MethodLink>
              </b>
              {addedBlockDetail(block)}
            </li>
          );
        })}
      </ul>
      <p className="library-line">
        <MethodLink method="long-run-caps">Level</MethodLink>: <b>{application.bandName}</b>
        {emphasis !== '' && ` · ${emphasis} emphasis`}.
      </p>
      {keySessions.length > 0 && (
        <p className="library-line">
          <MethodLink method="quality-cap">Key sessions at the peak</MethodLink>: {keySessions.join(' · ')}
        </p>
      )}
      {replaces !== '' && <p className="library-line muted">{replaces.trimEnd()}</p>}
    </div>
  );
}
