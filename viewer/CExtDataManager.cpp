/*
 * Creates the viewer's page models: a 400 by 400 white canvas at the origin, the options' view
 * background around it, and no margin lines, page shadow or tab-order marks.
 */
#include "viewer/CExtDataManager.h"

#include "annotation/model/CFOFormProperties.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CExtDataModel.h"

#include <memory>

ORV_IMPLEMENT_SERIAL(CExtDataManager, &CFOMultiPageModelManager::classInfo, CFOMultiPageModelManager::Schema)

namespace {
constexpr platform::COLORREF kWhite = 0xFFFFFF;
}

CExtDataManager::CExtDataManager() = default;

CExtDataManager::~CExtDataManager() = default;

CFOMultiPageModel* CExtDataManager::CreateModel() {
    // The unique_ptr frees the model if a setup call throws; release then hands ownership to the
    // caller.
    auto pModel = std::make_unique<CExtDataModel>();
    if (CFOFormProperties* pProps = pModel->GetFormProperties()) {
        pProps->SetMarginLines(false);
        pProps->SetAroundColor(CCoreAssist::GetInstance().GetOptions().m_crViewBackground);
        pProps->SetBackColor(kWhite);
        pProps->ResetBrush();
    }
    pModel->SetFormRect(platform::Rect(0, 0, InitialCanvasSide, InitialCanvasSide));
    pModel->SetPageShadow(false);
    pModel->SetTabOrderMarks(false);
    return pModel.release();
}
